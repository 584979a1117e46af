/*
 * Checks that LoopDriver runs a tv::form::EventLoop inside Qt's event loop. Closures posted before
 * or after it is made, from any thread, run on the loop's thread, and Invoke hands results back to
 * other threads. Model timers and animations advance, and an optional callback runs after each
 * turn. Each test makes the loop before the driver and waits with ProcessUntil, which gives up
 * after two seconds.
 */
#include "view/loop_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/form/event_loop.h"
#include "process_until.h"
#include "small_form.h"

namespace tv::view {
namespace {

using testing::ProcessUntil;

using namespace std::chrono_literals;

TEST(LoopDriverTest, RunsWhatWasPostedBeforeIt) {
  tv::form::EventLoop loop;
  bool ran = false;
  // Posted before the driver exists; the driver must still run it.
  loop.Post([&] { ran = true; });
  LoopDriver driver(loop);
  EXPECT_TRUE(ProcessUntil([&] { return ran; }));
}

TEST(LoopDriverTest, RunsClosuresPostedFromOtherThreadsOnTheQtThread) {
  tv::form::EventLoop loop;
  LoopDriver driver(loop);
  std::atomic<int> ran{0};
  bool on_event_thread = true;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      loop.Post([&] {
        // Stays true only if every one of the hundred closures ran on the event thread.
        on_event_thread = on_event_thread && loop.InEventThread();
        ++ran;
      });
    }
  });
  poster.join();
  EXPECT_TRUE(ProcessUntil([&] { return ran == 100; }));
  EXPECT_TRUE(on_event_thread);
}

TEST(LoopDriverTest, InvokeFromAnotherThreadGetsItsResult) {
  tv::form::EventLoop loop;
  LoopDriver driver(loop);
  std::atomic<int> result{0};
  // The join comes after polling: the caller waits in Invoke, which needs this thread to go on
  // processing events.
  std::thread caller([&] { result = loop.Invoke([] { return 42; }); });
  EXPECT_TRUE(ProcessUntil([&] { return result == 42; }));
  caller.join();
}

TEST(LoopDriverTest, FiresTheModelsTimersWhenDue) {
  tv::form::EventLoop loop;
  LoopDriver driver(loop);
  int ticks = 0;
  const auto started = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration first{};
  loop.AddTimer(30ms, [&] {
    // Only the first tick's delay is kept; needing three ticks shows the timer repeats.
    if (ticks++ == 0) first = std::chrono::steady_clock::now() - started;
  });
  EXPECT_TRUE(ProcessUntil([&] { return ticks >= 3; }));
  EXPECT_GE(first, 30ms);
}

TEST(LoopDriverTest, AnimationsRunToTheirEndAndFinish) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  tv::form::FloatAnimation fade("fade");
  form.Adopt(fade, form.panel, tv::form::Design().Animate("Opacity", 0, 1, 0.15));
  LoopDriver driver(loop);
  int finished = 0;
  fade.OnFinish = [&](tv::form::Control&) { ++finished; };
  fade.Start();
  // Right after Start the opacity is at the animation's start value; the driver carries it to 1
  // over 0.15 s.
  EXPECT_DOUBLE_EQ(form.panel.Opacity(), 0);
  EXPECT_TRUE(ProcessUntil([&] { return finished == 1; }));
  EXPECT_DOUBLE_EQ(form.panel.Opacity(), 1);
  EXPECT_FALSE(fade.Running());
}

TEST(LoopDriverTest, AfterEachTurnTheWindowMayLookAtTheForm) {
  tv::form::EventLoop loop;
  int turns = 0;
  // The second argument is called after each loop turn.
  LoopDriver driver(loop, [&] { ++turns; });
  loop.Post([] {});
  EXPECT_TRUE(ProcessUntil([&] { return turns > 0; }));
}

}  // namespace
}  // namespace tv::view
