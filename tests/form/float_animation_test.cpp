// Opacity animations: easing, the finish event, and the loop counting them as work in progress.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/form/float_animation.h"
#include "platform/form/form.h"
#include "platform/form/image.h"

namespace tv::form {
namespace {

// The curve is symmetric about the middle: 0.25 gives 0.125 and 0.75 gives 0.875. Inputs below 0
// or above 1 are clamped to 0 and 1.
TEST(FloatAnimationTest, EasesInAndOut) {
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(0), 0);
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(0.5), 0.5);
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(1), 1);
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(0.25), 0.125);   // slow start
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(0.75), 0.875);   // slow end, symmetric
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(-1), 0);
  EXPECT_DOUBLE_EQ(FloatAnimation::Ease(2), 1);
}

// The panel starts fully transparent, and the animation adopted under it drives the panel's
// Opacity from 0 to 1 over 0.05, which fits within the 80 to 150 ms the tests below wait.
class AnimationRunTest : public ::testing::Test {
 protected:
  AnimationRunTest() {
    form.Adopt(panel, form.Root(), Design().Opacity(0));
    form.Adopt(fade, panel, Design().Animate("Opacity", 0, 1, 0.05));
  }
  EventLoop loop;
  Form form{loop};
  Image panel{"pass"};
  FloatAnimation fade{"FloatAnimation1"};
};

// While it runs, the animation counts as one unit of Busy work, so the loop is not Idle. The loop
// is pumped with WaitForWork and RunPending until the animation stops, and the 5 s deadline makes
// a stuck animation fail the test rather than hang it.
TEST_F(AnimationRunTest, RaisesTheParentsOpacityAndFinishesOnce) {
  int finished = 0;
  double opacity_at_finish = -1;
  fade.OnFinish = [&](Control&) {
    ++finished;
    opacity_at_finish = panel.Opacity();
  };
  fade.Start();
  EXPECT_TRUE(fade.Running());
  EXPECT_EQ(loop.Busy(), 1);
  EXPECT_FALSE(loop.Idle());
  double seen_between = -1;
  const auto deadline = EventLoop::Clock::now() + std::chrono::seconds(5);
  while (fade.Running() && EventLoop::Clock::now() < deadline) {
    loop.WaitForWork(deadline);
    loop.RunPending();
    // A value seen strictly between 0 and 1 shows the panel was updated during the run, not only
    // at its end.
    if (panel.Opacity() > 0 && panel.Opacity() < 1) seen_between = panel.Opacity();
  }
  EXPECT_FALSE(fade.Running());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(opacity_at_finish, 1);
  EXPECT_GT(seen_between, 0);
  EXPECT_TRUE(loop.Idle());
  // When the run ends, its timer is gone and the Busy count falls back, so the loop is idle again.
  EXPECT_FALSE(loop.NextTimerDue().has_value());
}

// Stopping right after Start gives no finish event, takes the animation off the Busy count and
// leaves the opacity at its start value of 0.
TEST_F(AnimationRunTest, StopEndsWithoutTheFinishEvent) {
  int finished = 0;
  fade.OnFinish = [&](Control&) { ++finished; };
  fade.Start();
  fade.Stop();
  loop.RunUntil(EventLoop::Clock::now() + std::chrono::milliseconds(80));
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(loop.Busy(), 0);
  EXPECT_EQ(panel.Opacity(), 0);
}

// With AutoStart set, showing the form starts the animation with no call to Start.
TEST_F(AnimationRunTest, AutoStartAnimationsStartWhenTheFormShows) {
  fade.SetAutoStart(true);
  form.Show();
  EXPECT_TRUE(fade.Running());
  loop.RunUntil(EventLoop::Clock::now() + std::chrono::milliseconds(150));
  EXPECT_EQ(panel.Opacity(), 1);
}

// The property name selects which numeric property of the parent is driven, so the panel's Width
// ends at the stop value of 300.
TEST_F(AnimationRunTest, DrivesAnyNumberPropertyOfItsParent) {
  fade.SetPropertyName("Width");
  fade.SetStartValue(100);
  fade.SetStopValue(300);
  fade.Start();
  loop.RunUntil(EventLoop::Clock::now() + std::chrono::milliseconds(150));
  EXPECT_EQ(panel.Width(), 300);
}

}  // namespace
}  // namespace tv::form
