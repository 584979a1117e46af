/*
 * Runs named background threads on std::jthread and stops them at shutdown. Start adds each thread
 * to threads_ under mutex_. Each thread sets its shared done flag as it ends, so the next Start
 * can join it and drop it through Reap. StopAll takes the whole list out under the lock, asks
 * every thread to stop, and then joins them; the destructor calls it.
 */
#include "platform/form/thread_set.h"

#include <iostream>
#include <latch>

#include "platform/form/program_clock.h"

namespace tv::form {

ThreadSet::~ThreadSet() { StopAll(); }

void ThreadSet::SetExceptionHandler(std::function<void(const std::string&, std::exception_ptr)> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ThreadSet::Reap() {
  // This runs with mutex_ held, from Start, and its joins only wait for threads that have already
  // set done.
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
  // The handler is copied under the lock, so a later SetExceptionHandler does not affect threads
  // already started.
  auto handler = handler_;
  Entry& e = threads_.emplace_back(Entry{name, {}, done});
  // Counted among the set's threads on the program's clock from before Start returns until it ends, so
  // that the clock never skips past a thread that is just starting (ProgramClock::SkipWhileAsleep).
  auto counted = std::make_shared<std::latch>(1);
  // The latch and the done flag are shared pointers, so both outlive this call and the Entry.
  e.thread = std::jthread([this, name, body = std::move(body), done, handler, counted](std::stop_token stop) {
    ProgramClock::Member member(ProgramClock::Instance(), this);
    counted->count_down();
    try {
      body(stop);
    } catch (...) {
      if (handler) {
        handler(name, std::current_exception());
      } else {
        try {
          // Rethrowing lets the message be printed when the exception derives from std::exception.
          throw;
        } catch (const std::exception& ex) {
          std::cerr << "thread " << name << " ended with an error: " << ex.what() << '\n';
        } catch (...) {
          std::cerr << "thread " << name << " ended with an error\n";
        }
      }
    }
    // This is set after any handler has run, so Running still counts the thread while its
    // exception is being handled.
    done->store(true);
  });
  // Blocks until the new thread has joined the program clock, so it is already counted when Start
  // returns.
  counted->wait();
}

void ThreadSet::StopAll() {
  std::list<Entry> all;
  {
    std::lock_guard lock(mutex_);
    // Swapping leaves threads_ empty and lets the joins run without holding mutex_.
    all.swap(threads_);
  }
  // Every stop is requested before any join, so the threads wind down together rather than one
  // after another.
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
  return ProgramClock::Instance().SleepFor(std::move(stop), duration);
}

}  // namespace tv::form
