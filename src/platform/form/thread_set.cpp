#include "platform/form/thread_set.h"

#include <condition_variable>
#include <iostream>

namespace tv::form {

ThreadSet::~ThreadSet() { StopAll(); }

void ThreadSet::SetExceptionHandler(std::function<void(const std::string&, std::exception_ptr)> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ThreadSet::Reap() {
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
}

void ThreadSet::Start(std::string name, std::function<void(std::stop_token)> body) {
  std::lock_guard lock(mutex_);
  Reap();
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto handler = handler_;
  Entry& e = threads_.emplace_back(Entry{name, {}, done});
  e.thread = std::jthread([name, body = std::move(body), done, handler](std::stop_token stop) {
    try {
      body(stop);
    } catch (...) {
      if (handler) {
        handler(name, std::current_exception());
      } else {
        try {
          throw;
        } catch (const std::exception& ex) {
          std::cerr << "thread " << name << " ended with an error: " << ex.what() << '\n';
        } catch (...) {
          std::cerr << "thread " << name << " ended with an error\n";
        }
      }
    }
    done->store(true);
  });
}

void ThreadSet::StopAll() {
  std::list<Entry> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(threads_);
  }
  for (auto& e : all) e.thread.request_stop();
  for (auto& e : all) {
    if (e.thread.joinable()) e.thread.join();
  }
}

int ThreadSet::Running() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : threads_) n += e.done->load() ? 0 : 1;
  return n;
}

bool SleepFor(std::stop_token stop, std::chrono::milliseconds duration) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  cv.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace tv::form
