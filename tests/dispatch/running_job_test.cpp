// A menu job handed over while the worker runs: the wait picture shows, the menus are inert, and F4 pressed
// meanwhile waits for the job instead of replacing it, then runs after it.

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "screen_fixture.h"

namespace tv::dispatch::test {
namespace {

using namespace std::chrono_literals;

class RunningJob : public ScreenFixture {
 protected:
  RunningJob() : ScreenFixture(10ms) {}

  void WaitUntil(const std::atomic<bool>& flag) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!flag && std::chrono::steady_clock::now() < deadline) driver.Wait(5ms);
    ASSERT_TRUE(flag);
  }
};

TEST_F(RunningJob, F4WaitsForTheRunningJobAndRunsAfterIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> started{false};
  std::atomic<int> reprints{0};
  std::string focus_at_reprint;
  program.jobs.Register(1, [&] {
    started = true;
    released.wait();
  });
  program.jobs.Register(23, [&] {
    ++reprints;
    focus_at_reprint = program.g.focus.Get();
  });

  // Walk-around sheet of individuals.
  Run("key Down\nkey Enter\nkey Right\nkey Down\nkey Enter\n");
  WaitUntil(started);
  EXPECT_EQ(Run("get focusPr\nget focus\nkey F4\nget focusPr\nwait 50\nshow stop\n"),
            "focusPr=f1\nfocus=f212\nfocusPr=f1\nstop.Visible=True\n");
  EXPECT_EQ(program.jobs.Waiting(), 1u);
  EXPECT_EQ(Run("key Down\nkey Esc\nget focus\nshow Imdokf\n"), "focus=f212\nImdokf.Visible=True\n");

  release.set_value();
  EXPECT_EQ(Run("wait idle\nget focusPr\nget focus\nshow stop\n"), "focusPr=\nfocus=212\nstop.Visible=False\n");
  EXPECT_EQ(reprints, 1);
  EXPECT_EQ(focus_at_reprint, "f212");
  // The menus answer again.
  EXPECT_EQ(Run("key Down\nget focus\n"), "focus=213\n");
}

}  // namespace
}  // namespace tv::dispatch::test
