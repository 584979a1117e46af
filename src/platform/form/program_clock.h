#pragma once
// The time the program's timers and background threads wait on. It runs with the wall clock; under the
// headless driver it can also skip: when the program has nothing to do but wait (no task queued, every
// background thread asleep on this clock), the driver moves it on to the next wake-up at once, so that a
// scripted session costs its work and not the seconds an operator would watch. Skipped time is never
// given back: the clock only ever runs ahead of the wall clock.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace tv::form {

class ProgramClock {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  // The process's one clock.
  static ProgramClock& Instance();

  Time Now() const;
  // The wall-clock time at which this clock reaches t (for waits on the wall clock).
  Time WallTimeOf(Time t) const;

  // Sleeps for the duration on this clock or until a stop is requested; false when stopped.
  bool SleepFor(std::stop_token stop, std::chrono::milliseconds duration);

  // The earliest time a sleeping thread waits for.
  std::optional<Time> NextWake() const;
  // True when every thread named is inside SleepFor and not yet due to wake.
  bool AllAsleep(const std::vector<std::thread::id>& threads) const;
  // Moves the clock on to t (never back) and wakes the sleepers due by then.
  void SkipTo(Time t);

  // The calling thread counts as one of a group's (a ThreadSet's) while the Member lives.
  class Member {
   public:
    Member(ProgramClock& clock, const void* group);
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

   private:
    ProgramClock& clock_;
  };
  // The threads of the group that have not ended.
  std::vector<std::thread::id> Members(const void* group) const;
  // In one step: when every thread of the group is asleep, moves the clock on to the earliest of the next
  // wake-up, `due` (a timer's time) and `limit`; true when it moved.
  bool SkipWhileAsleep(const void* group, std::optional<Time> due, std::optional<Time> limit);

 private:
  std::optional<Time> NextWakeLocked() const;
  bool AllAsleepLocked(const std::vector<std::thread::id>& threads, Time now) const;
  std::vector<std::thread::id> MembersLocked(const void* group) const;

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  Clock::duration skipped_{0};
  // Each sleeping thread and the time it waits for.
  std::map<std::thread::id, Time> sleepers_;
  // The threads of the groups and the group of each.
  std::map<std::thread::id, const void*> members_;
};

}  // namespace tv::form
