#pragma once
// The program's background threads. Each runs with a stop token; at shutdown StopAll asks every one to stop
// and joins it, so that nothing runs while the program's objects are destroyed. Threads that end on
// their own are released when the next thread starts.

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace tv::form {

class ThreadSet {
 public:
  ThreadSet() = default;
  ~ThreadSet();
  ThreadSet(const ThreadSet&) = delete;
  ThreadSet& operator=(const ThreadSet&) = delete;

  // Starts body on a new thread. Exceptions that escape body go to the handler given (or standard error).
  void Start(std::string name, std::function<void(std::stop_token)> body);
  // Asks every thread to stop, then joins them all. Must not be called from one of them.
  void StopAll();
  // Threads started and not yet ended.
  int Running() const;
  void SetExceptionHandler(std::function<void(const std::string& thread, std::exception_ptr)> handler);

 private:
  struct Entry {
    std::string name;
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void Reap();
  mutable std::mutex mutex_;
  std::list<Entry> threads_;
  std::function<void(const std::string&, std::exception_ptr)> handler_;
};

// Sleeps for the given time or until a stop is requested; false when stopped.
bool SleepFor(std::stop_token stop, std::chrono::milliseconds duration);

}  // namespace tv::form
