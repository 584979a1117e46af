/*
 * Runs closures posted from any thread, and timers, on the event thread. Enqueue adds to the queue
 * under the mutex, then signals the condition variable and calls the wake hook. RunUntil
 * alternates RunPending, which takes the whole queue, runs each task under Guard and then the due
 * timers, with WaitForWork, which sleeps until a post, Close, the deadline or the next timer.
 * Timers and the busy count are used without the mutex, so they belong to the event thread. Times
 * come from ProgramClock.
 */
#include "platform/form/event_loop.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/form/program_clock.h"

namespace tv::form {

namespace {
// Timers and animations run on the program's clock, which the headless driver may move on past idle waits.
EventLoop::Clock::time_point ProgramNow() { return ProgramClock::Instance().Now(); }
}  // namespace

// The constructing thread is the event thread until BindToCurrentThread moves it.
EventLoop::EventLoop() : event_thread_(std::this_thread::get_id()), epoch_(ProgramNow()) {}

EventLoop::~EventLoop() { Close(); }

void EventLoop::BindToCurrentThread() {
  std::lock_guard lock(mutex_);
  event_thread_ = std::this_thread::get_id();
}

bool EventLoop::InEventThread() const {
  std::lock_guard lock(mutex_);
  return event_thread_ == std::this_thread::get_id();
}

void EventLoop::Post(Task task) { Enqueue(std::move(task)); }

bool EventLoop::Enqueue(Task task) {
  {
    std::lock_guard lock(mutex_);
    // Once the loop is closed, a post is refused and its task is destroyed on return.
    if (closed_) return false;
    queue_.push_back(std::move(task));
  }
  cv_.notify_all();
  Wake();
  return true;
}

void EventLoop::Wake() {
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    // The hook is copied under the lock and called outside it, so it may post or take the lock
    // itself.
    hook = wake_hook_;
  }
  if (hook) hook();
}

void EventLoop::Close() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
  }
  // Destroyed outside the lock: a dropped Invoke's promise breaks here and wakes its caller.
  dropped.clear();
  timers_.clear();
  cv_.notify_all();
}

bool EventLoop::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

EventLoop::TimerId EventLoop::AddTimer(std::chrono::milliseconds interval, Task tick, bool repeat) {
  // Ids come from a counter, so a removed id is not handed out again.
  TimerId id = next_timer_++;
  timers_.emplace(id, Timer{interval, std::move(tick), repeat, ProgramNow() + interval});
  Wake();
  return id;
}

void EventLoop::RemoveTimer(TimerId id) { timers_.erase(id); }

std::optional<EventLoop::Clock::time_point> EventLoop::NextTimerDue() const {
  std::optional<Clock::time_point> next;
  for (const auto& [id, t] : timers_) {
    // With no timers, the result is nullopt and WaitForWork waits only for the deadline.
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

// Example: 1.5 seconds of program time after construction returns 1.5.
double EventLoop::Now() const { return std::chrono::duration<double>(ProgramNow() - epoch_).count(); }

void EventLoop::AddBusy() { ++busy_; }
void EventLoop::RemoveBusy() {
  // Extra RemoveBusy calls keep the count at 0 rather than going negative.
  if (busy_ > 0) --busy_;
}
int EventLoop::Busy() const { return busy_; }

bool EventLoop::HasQueuedTasks() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

// Timers that are pending do not count against Idle.
bool EventLoop::Idle() const { return !HasQueuedTasks() && busy_ == 0; }

void EventLoop::SetExceptionHandler(std::function<void(std::exception_ptr)> handler) {
  std::lock_guard lock(mutex_);
  exception_handler_ = std::move(handler);
}

void EventLoop::SetWakeHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  wake_hook_ = std::move(hook);
}

void EventLoop::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    std::function<void(std::exception_ptr)> handler;
    {
      std::lock_guard lock(mutex_);
      handler = exception_handler_;
    }
    if (handler) {
      handler(std::current_exception());
      return;
    }
    try {
      // The exception is rethrown only to read its message.
      throw;
    } catch (const std::exception& e) {
      std::cerr << "unhandled exception on the event thread: " << e.what() << '\n';
    } catch (...) {
      std::cerr << "unhandled exception on the event thread\n";
    }
  }
}

bool EventLoop::RunDueTimers() {
  const auto now = ProgramNow();
  // Ids are collected first because a tick may add or remove timers while the map is being walked.
  std::vector<TimerId> due;
  for (const auto& [id, t] : timers_) {
    if (t.due <= now) due.push_back(id);
  }
  for (TimerId id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // removed by an earlier tick
    // The tick is copied because erasing a one-shot timer destroys the stored one, and a tick may
    // remove its own timer.
    Task tick = it->second.tick;
    if (it->second.repeat) {
      // A repeating timer is rescheduled from now: with a 100 ms interval, due at 1000 and run at
      // 1250, it is next due at 1350, not several times over to catch up.
      it->second.due = now + it->second.interval;
    } else {
      timers_.erase(it);
    }
    Guard(tick);
  }
  return !due.empty();
}

bool EventLoop::RunPending() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    // Tasks posted by tasks of this batch wait for the next round, and none runs while the lock is
    // held.
    batch.swap(queue_);
  }
  bool ran = !batch.empty();
  for (auto& task : batch) Guard(task);
  if (Closed()) return ran;
  return RunDueTimers() || ran;
}

void EventLoop::WaitForWork(Clock::time_point deadline) {
  // A timer's due time on the program clock is turned into wall time, since the wait is measured
  // against Clock.
  if (auto next = NextTimerDue()) deadline = std::min(deadline, ProgramClock::Instance().WallTimeOf(*next));
  std::unique_lock lock(mutex_);
  // The predicate ignores spurious wakeups and returns at once when tasks are already queued.
  cv_.wait_until(lock, deadline, [this] { return !queue_.empty() || closed_; });
}

void EventLoop::RunUntil(Clock::time_point deadline) {
  while (true) {
    RunPending();
    // The queue is always run once before the deadline or Close is checked.
    if (Clock::now() >= deadline || Closed()) return;
    WaitForWork(deadline);
  }
}

}  // namespace tv::form
