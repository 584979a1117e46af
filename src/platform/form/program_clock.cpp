/*
 * Implements the skipping clock as an offset, skipped_, added to the steady clock under one mutex;
 * the offset only grows. Sleeping threads record their wake time in sleepers_, and group threads
 * are registered by Member in members_. SkipWhileAsleep checks both in one locked step and moves
 * the offset to the earliest wake-up. notify_all then wakes the waits so they recompute their
 * deadlines against the new offset.
 */
#include "platform/form/program_clock.h"

#include <algorithm>

namespace tv::form {

ProgramClock& ProgramClock::Instance() {
  static ProgramClock clock;
  return clock;
}

ProgramClock::Time ProgramClock::Now() const {
  std::lock_guard lock(mutex_);
  return Clock::now() + skipped_;
}

ProgramClock::Time ProgramClock::WallTimeOf(Time t) const {
  std::lock_guard lock(mutex_);
  return t - skipped_;
}

bool ProgramClock::SleepFor(std::stop_token stop, std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // The deadline is in program time; each pass of the wait converts it to wall time with the
  // current offset.
  const Time until = Clock::now() + skipped_ + duration;
  sleepers_[std::this_thread::get_id()] = until;
  // Woken by the wall clock, by a skip, or by the stop.
  while (!stop.stop_requested() && Clock::now() + skipped_ < until) {
    // The stop-token overload also returns on a stop request; the predicate rejects spurious
    // wakes.
    wake_.wait_until(lock, stop, until - skipped_, [&] { return Clock::now() + skipped_ >= until; });
  }
  // Removed on every exit, stopped or not, so the thread no longer counts as asleep.
  sleepers_.erase(std::this_thread::get_id());
  return !stop.stop_requested();
}

std::optional<ProgramClock::Time> ProgramClock::NextWake() const {
  std::lock_guard lock(mutex_);
  return NextWakeLocked();
}

std::optional<ProgramClock::Time> ProgramClock::NextWakeLocked() const {
  std::optional<Time> next;
  for (const auto& [id, until] : sleepers_) {
    if (!next || until < *next) next = until;
  }
  return next;
}

bool ProgramClock::AllAsleepLocked(const std::vector<std::thread::id>& threads, Time now) const {
  return std::all_of(threads.begin(), threads.end(), [&](std::thread::id id) {
    auto it = sleepers_.find(id);
    // A thread that is not sleeping, or whose wait is already due, fails the check. An empty list
    // counts as all asleep.
    return it != sleepers_.end() && it->second > now;
  });
}

bool ProgramClock::AllAsleep(const std::vector<std::thread::id>& threads) const {
  std::lock_guard lock(mutex_);
  return AllAsleepLocked(threads, Clock::now() + skipped_);
}

void ProgramClock::SkipTo(Time t) {
  {
    std::lock_guard lock(mutex_);
    const Time now = Clock::now() + skipped_;
    // The clock never goes back: a target at or before now changes nothing and wakes no one.
    if (t <= now) return;
    skipped_ += t - now;
  }
  // Notified after the lock is released.
  wake_.notify_all();
}

ProgramClock::Member::Member(ProgramClock& clock, const void* group) : clock_(clock) {
  std::lock_guard lock(clock_.mutex_);
  // One entry per thread id.
  clock_.members_[std::this_thread::get_id()] = group;
}

ProgramClock::Member::~Member() {
  std::lock_guard lock(clock_.mutex_);
  clock_.members_.erase(std::this_thread::get_id());
}

std::vector<std::thread::id> ProgramClock::Members(const void* group) const {
  std::lock_guard lock(mutex_);
  return MembersLocked(group);
}

std::vector<std::thread::id> ProgramClock::MembersLocked(const void* group) const {
  std::vector<std::thread::id> ids;
  for (const auto& [id, g] : members_) {
    if (g == group) ids.push_back(id);
  }
  return ids;
}

bool ProgramClock::SkipWhileAsleep(const void* group, std::optional<Time> due, std::optional<Time> limit) {
  {
    std::lock_guard lock(mutex_);
    const Time now = Clock::now() + skipped_;
    // An empty group counts as asleep, so the skip then depends only on the wake times.
    if (!AllAsleepLocked(MembersLocked(group), now)) return false;
    std::optional<Time> next = NextWakeLocked();
    // Example: now 10 s, a sleeper due at 15 s, due 12 s, limit 20 s. The earliest is 12 s, so the
    // clock skips 2 s.
    for (const auto& t : {due, limit}) {
      if (t && (!next || *t < *next)) next = t;
    }
    // With nothing to wait for, or a time already reached, no skip is made.
    if (!next || *next <= now) return false;
    skipped_ += *next - now;
  }
  wake_.notify_all();
  return true;
}

}  // namespace tv::form
