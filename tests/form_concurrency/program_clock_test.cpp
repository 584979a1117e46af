// The program's clock: sleepers and timers wake when it is moved on past their time, it never runs behind
// the wall clock, and only threads inside a sleep that is not yet due count as asleep.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stop_token>
#include <optional>
#include <thread>
#include <vector>

#include "platform/form/event_loop.h"
#include "platform/form/program_clock.h"
#include "platform/form/thread_set.h"

namespace tv::form {
namespace {

using namespace std::chrono_literals;

// Waits on the wall clock (at most ten seconds) until done() holds.
template <class Done>
bool Eventually(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ProgramClockTest, ASleeperOfAnHourWakesWhenTheClockIsMovedToItsTime) {
  ProgramClock& clock = ProgramClock::Instance();
  std::atomic<bool> woke{false};
  std::atomic<bool> slept_whole{false};
  std::jthread sleeper([&](std::stop_token stop) {
    slept_whole = clock.SleepFor(stop, 1h);
    woke = true;
  });
  ASSERT_TRUE(Eventually([&] { return clock.AllAsleep({sleeper.get_id()}); }));
  const auto before = clock.Now();
  auto wake = clock.NextWake();
  ASSERT_TRUE(wake.has_value());
  EXPECT_GE(*wake - before, 59min);
  EXPECT_FALSE(woke);

  clock.SkipTo(*wake);
  ASSERT_TRUE(Eventually([&] { return woke.load(); }));
  EXPECT_TRUE(slept_whole);
  EXPECT_GE(clock.Now(), *wake);
  EXPECT_FALSE(clock.AllAsleep({sleeper.get_id()}));
}

TEST(ProgramClockTest, NeverGoesBackAndKeepsPaceWithTheWallClock) {
  ProgramClock& clock = ProgramClock::Instance();
  const auto now = clock.Now();
  clock.SkipTo(now - 1h);
  EXPECT_GE(clock.Now(), now);
  // Skipped time stays skipped: the wall-clock time of a moment is earlier than the moment by the skip (less
  // the moments between reading the clock, skipping and reading both again, which a slow run stretches).
  clock.SkipTo(clock.Now() + 2h);
  EXPECT_GE(clock.Now() - std::chrono::steady_clock::now(), 2h - 1s);
  const auto wall_time_of_now = clock.WallTimeOf(clock.Now());
  EXPECT_LE(wall_time_of_now, std::chrono::steady_clock::now());
}

TEST(ProgramClockTest, AThreadOutsideASleepIsNotAsleepAndAStopEndsTheSleep) {
  ProgramClock& clock = ProgramClock::Instance();
  std::atomic<bool> release{false};
  std::jthread busy([&] {
    while (!release) std::this_thread::sleep_for(1ms);
  });
  std::atomic<int> result{-1};
  std::jthread sleeper([&](std::stop_token stop) { result = clock.SleepFor(stop, 1h) ? 1 : 0; });
  ASSERT_TRUE(Eventually([&] { return clock.AllAsleep({sleeper.get_id()}); }));
  EXPECT_FALSE(clock.AllAsleep({sleeper.get_id(), busy.get_id()}));
  EXPECT_TRUE(clock.AllAsleep({}));
  release = true;

  sleeper.request_stop();
  ASSERT_TRUE(Eventually([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 0);
}

TEST(ProgramClockTest, ThreadsOfASetSleepOnTheProgramsClockAndCountFromTheirStartToTheirEnd) {
  ThreadSet threads;
  ProgramClock& clock = ProgramClock::Instance();
  std::atomic<int> turns{0};
  std::atomic<bool> release{false};
  threads.Start("ticker", [&](std::stop_token stop) {
    while (SleepFor(stop, 24h)) ++turns;
  });
  // Counted as soon as Start returns, before it runs anything.
  threads.Start("worker", [&](std::stop_token) {
    while (!release) std::this_thread::sleep_for(1ms);
  });
  EXPECT_EQ(clock.Members(&threads).size(), 2u);
  EXPECT_TRUE(clock.Members(nullptr).empty());
  // The worker is not asleep: the ticker's day is not skipped.
  EXPECT_FALSE(clock.SkipWhileAsleep(&threads, std::nullopt, std::nullopt));
  release = true;
  ASSERT_TRUE(Eventually([&] { return clock.Members(&threads).size() == 1; }));
  ASSERT_TRUE(Eventually([&] { return clock.AllAsleep(clock.Members(&threads)); }));
  EXPECT_TRUE(clock.SkipWhileAsleep(&threads, std::nullopt, std::nullopt));
  ASSERT_TRUE(Eventually([&] { return turns.load() == 1; }));
  threads.StopAll();
  EXPECT_TRUE(clock.Members(&threads).empty());
}

TEST(ProgramClockTest, TimersAndAnimationTimeFollowTheClock) {
  EventLoop loop;
  int ticks = 0;
  const double started = loop.Now();
  loop.AddTimer(std::chrono::duration_cast<std::chrono::milliseconds>(1h), [&] { ++ticks; }, false);
  EXPECT_FALSE(loop.RunPending());
  ProgramClock& clock = ProgramClock::Instance();
  clock.SkipTo(*loop.NextTimerDue());
  // Due now on the program's clock, whatever the wall clock says.
  loop.WaitForWork(std::chrono::steady_clock::now() + 10s);
  EXPECT_TRUE(loop.RunPending());
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(loop.NextTimerDue().has_value());
  EXPECT_GE(loop.Now() - started, 3600.0);
}

TEST(ProgramClockTest, SkipsWhileAsleepToTheEarliestOfTheWakeTheTimerAndTheLimit) {
  ProgramClock& clock = ProgramClock::Instance();
  ThreadSet threads;
  threads.Start("hourly", [&](std::stop_token stop) {
    while (SleepFor(stop, 1h)) {
    }
  });
  // Each row: the timer and the limit from now (none: not given); the clock moves to the earliest of them
  // and the sleeper's next wake.
  struct Row {
    std::optional<std::chrono::minutes> due, limit;
  };
  for (const Row& row : {Row{std::nullopt, std::nullopt}, Row{10min, std::nullopt}, Row{10min, 5min},
                         Row{std::nullopt, 90min}}) {
    ASSERT_TRUE(Eventually([&] { return clock.AllAsleep(clock.Members(&threads)); }));
    const auto now = clock.Now();
    std::chrono::nanoseconds expected = *clock.NextWake() - now;
    auto at = [&](std::optional<std::chrono::minutes> m) -> std::optional<ProgramClock::Time> {
      if (!m) return std::nullopt;
      expected = std::min<std::chrono::nanoseconds>(expected, *m);
      return now + *m;
    };
    const auto due = at(row.due);
    const auto limit = at(row.limit);
    ASSERT_TRUE(clock.SkipWhileAsleep(&threads, due, limit));
    const auto moved = clock.Now() - now;
    EXPECT_GE(moved, expected);
    EXPECT_LT(moved, expected + 1min);
    EXPECT_LE(expected, 60min);
  }
  // A timer already due: no move.
  ThreadSet none;
  EXPECT_FALSE(clock.SkipWhileAsleep(&none, clock.Now() - 1min, std::nullopt));
}
}  // namespace
}  // namespace tv::form
