// The event loop on its own thread: queued closures, timers, exceptions, closing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/form/event_loop.h"

namespace tv::form {
namespace {

using namespace std::chrono_literals;

// RunPending runs only the closures queued before its round began and returns true when it ran
// any, so the closure posted from inside the second one waits for the next call.
TEST(EventLoopTest, RunsPostedClosuresInOrder) {
  EventLoop loop;
  std::vector<int> order;
  loop.Post([&] { order.push_back(1); });
  loop.Post([&] {
    order.push_back(2);
    loop.Post([&] { order.push_back(3); });  // posted while running: the next round
  });
  EXPECT_FALSE(loop.Idle());
  EXPECT_TRUE(loop.RunPending());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(loop.RunPending());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(loop.RunPending());
  EXPECT_TRUE(loop.Idle());
}

TEST(EventLoopTest, InvokeOnTheEventThreadRunsAtOnce) {
  EventLoop loop;
  // On the loop's own thread Invoke runs the closure at once and returns its value, with nothing
  // queued.
  EXPECT_EQ(loop.Invoke([] { return 42; }), 42);
}

// A third argument of false makes a one-shot timer, which the loop drops after it fires; without
// it the timer repeats. Over 60 ms a 5 ms timer is expected to fire at least 3 times, which leaves
// room for scheduling delays.
TEST(EventLoopTest, TimersRepeatOrFireOnce) {
  EventLoop loop;
  int repeating = 0, once = 0;
  auto id = loop.AddTimer(5ms, [&] { ++repeating; });
  loop.AddTimer(5ms, [&] { ++once; }, false);
  loop.RunUntil(EventLoop::Clock::now() + 60ms);
  EXPECT_GE(repeating, 3);
  EXPECT_EQ(once, 1);
  loop.RemoveTimer(id);
  int before = repeating;
  loop.RunUntil(EventLoop::Clock::now() + 20ms);
  EXPECT_EQ(repeating, before);
  // The repeating timer was removed and the one-shot one has fired, so no timer is left.
  EXPECT_FALSE(loop.NextTimerDue().has_value());
}

// Exceptions thrown by posted closures and by timers reach the handler as exception_ptr in the
// order they were raised, and the closures after them still run.
TEST(EventLoopTest, ExceptionsOfClosuresGoToTheHandlerAndTheLoopGoesOn) {
  EventLoop loop;
  std::vector<std::string> caught;
  loop.SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      caught.push_back(ex.what());
    }
  });
  bool after = false;
  loop.Post([] { throw std::runtime_error("first"); });
  loop.Post([&] { after = true; });
  loop.AddTimer(1ms, [] { throw std::runtime_error("timer"); }, false);
  loop.RunUntil(EventLoop::Clock::now() + 20ms);
  EXPECT_EQ(caught, (std::vector<std::string>{"first", "timer"}));
  EXPECT_TRUE(after);
}

// Closing drops both the closure already queued and any posted later.
TEST(EventLoopTest, ClosedLoopDropsWork) {
  EventLoop loop;
  bool ran = false;
  loop.Post([&] { ran = true; });
  loop.Close();
  loop.Post([&] { ran = true; });
  EXPECT_FALSE(loop.RunPending());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(loop.Closed());
}

TEST(EventLoopTest, WakeHookHearsOfPostsAndTimers) {
  EventLoop loop;
  int wakes = 0;
  loop.SetWakeHook([&] { ++wakes; });
  loop.Post([] {});
  loop.AddTimer(100ms, [] {});
  // The hook runs once for the Post and once for the AddTimer.
  EXPECT_EQ(wakes, 2);
}

}  // namespace
}  // namespace tv::form
