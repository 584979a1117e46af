#pragma once
// The event thread's queue and timers. The thread that runs the loop owns every control; any other thread
// hands work to it with Post (fire and forget) or Invoke (wait for the result).
//
// Two ways to drive it:
// - headless (the driver, tests): call RunPending / RunUntil / WaitForWork on the event thread;
// - a window toolkit: SetWakeHook is called from any thread whenever a task was posted or the timers
//   changed; the toolkit then calls RunPending on its own (event) thread, soon, and arms its own timer for
//   NextTimerDue.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

namespace tv::form {

// Raised by Invoke when the loop has been closed (the program is ending) before the work ran.
class LoopClosed : public std::runtime_error {
 public:
  LoopClosed() : std::runtime_error("the event loop has ended") {}
};

class EventLoop {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;
  using TimerId = std::uint64_t;

  // The constructing thread is the event thread until BindToCurrentThread says otherwise.
  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  void BindToCurrentThread();
  bool InEventThread() const;

  // Any thread. A task posted after Close is dropped.
  void Post(Task task);

  // Any thread: runs f on the event thread and returns its result (or rethrows its exception). On the event
  // thread itself f runs at once. Throws LoopClosed when the loop ends before f ran.
  template <class F>
  auto Invoke(F&& f) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (InEventThread()) return f();
    // The outcome is handed over apart from the promise: the event thread lets go of a thrown exception
    // before it signals, so the caller alone owns it from then on and frees it on its own thread.
    auto outcome = std::make_shared<Outcome<R>>();
    auto task = std::make_shared<std::packaged_task<void()>>([f = std::forward<F>(f), outcome]() mutable {
      std::exception_ptr error;
      try {
        if constexpr (std::is_void_v<R>) {
          f();
        } else {
          outcome->value.emplace(f());
        }
      } catch (...) {
        error = std::current_exception();
      }
      outcome->error = std::move(error);
    });
    std::future<void> done = task->get_future();
    // The queue holds the only reference, so a closure dropped by Close breaks the promise.
    if (!Enqueue([task = std::move(task)] { (*task)(); })) throw LoopClosed();
    try {
      done.get();
    } catch (const std::future_error&) {
      throw LoopClosed();  // dropped unrun by Close
    }
    if (outcome->error) std::rethrow_exception(std::exchange(outcome->error, nullptr));
    if constexpr (!std::is_void_v<R>) return std::move(*outcome->value);
  }

  // Refuses new tasks and drops the queued ones (their Invoke callers get LoopClosed); timers stop.
  void Close();
  bool Closed() const;

  // Event thread. A timer calls tick every interval (once when repeat is false) while the loop runs.
  TimerId AddTimer(std::chrono::milliseconds interval, Task tick, bool repeat = true);
  void RemoveTimer(TimerId id);
  std::optional<Clock::time_point> NextTimerDue() const;
  // Seconds since the loop was made (the animations' clock).
  double Now() const;

  // Work in progress that is neither a task nor a timer of its own (a running animation): "idle" waits
  // until the count is 0.
  void AddBusy();
  void RemoveBusy();
  int Busy() const;

  // Event thread. Runs the tasks queued at the call and the timers due; true when anything ran.
  bool RunPending();
  // Event thread. Blocks until a task is posted, a timer is due, or the deadline passes.
  void WaitForWork(Clock::time_point deadline);
  // Event thread. Runs tasks and timers as they come until the deadline.
  void RunUntil(Clock::time_point deadline);
  bool HasQueuedTasks() const;
  // No queued task and no busy work.
  bool Idle() const;

  // Where exceptions of posted tasks, timers and key handlers go (the program's exception sink). Without
  // one they are written to standard error.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> handler);
  // Runs fn on the event thread's behalf, passing any exception to the handler.
  void Guard(const std::function<void()>& fn);

  void SetWakeHook(std::function<void()> hook);

 private:
  template <class R>
  struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
  };
  template <class R>
    requires std::is_void_v<R>
  struct Outcome<R> {
    std::exception_ptr error;
  };
  struct Timer {
    std::chrono::milliseconds interval;
    Task tick;
    bool repeat;
    Clock::time_point due;
  };
  bool Enqueue(Task task);
  void Wake();
  bool RunDueTimers();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Task> queue_;
  bool closed_ = false;
  std::thread::id event_thread_;
  std::function<void()> wake_hook_;
  std::function<void(std::exception_ptr)> exception_handler_;
  // Event thread only.
  std::map<TimerId, Timer> timers_;
  TimerId next_timer_ = 1;
  int busy_ = 0;
  Clock::time_point epoch_;
};

}  // namespace tv::form
