// The keyboard's marks as a view that repaints only what changed would show them.

#include "platform/form/keyboard_marks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::form {
namespace {

std::vector<std::string> Names(const std::vector<const Control*>& controls) {
  std::vector<std::string> out;
  for (const Control* c : controls) out.push_back(c->Name());
  return out;
}

// The payment panel's two fields, a caption beside them and a list far below.
class KeyboardMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetSize(1000, 600);
    form.Adopt(panel, form.Root(), Design().Size(600, 300));
    form.Adopt(kind, panel, Design().At(10, 10).Size(200, 30));
    form.Adopt(amount, panel, Design().At(10, 50).Size(200, 30));
    form.Adopt(caption, panel, Design().At(300, 10).Size(200, 30));
    form.Adopt(list, form.Root(), Design().At(10, 400).Size(300, 100));
  }

  EventLoop loop;
  Form form{loop};
  Image panel{"Image130"};
  Edit kind{"Edit24"};
  Edit amount{"Edit25"};
  Label caption{"Label60"};
  ListBox list{"ListBox1"};
};

TEST_F(KeyboardMarksTest, MovingTheKeyboardLeavesOneControlMarked) {
  KeyboardMarksWatch watch(form);
  for (Control* next : std::vector<Control*>{&kind, &amount, &caption, &list, &kind, &amount}) {
    next->SetFocus();
    EXPECT_TRUE(watch.Stale().empty()) << next->Name();
  }
}

// A focus change that reported only the control getting the keyboard (as the form once did) leaves the old
// one marked until something paints its place again.
TEST_F(KeyboardMarksTest, AControlNotPaintedAgainStillShowsTheKeyboard) {
  kind.SetFocus();
  KeyboardMarksWatch watch(form);
  form.SetChangeListener(std::function<void(const Control&)>());  // the notices are fed by hand below
  amount.SetFocus();
  watch.Notice(amount);
  EXPECT_EQ(Names(watch.Stale()), std::vector<std::string>{"Edit24"});
  struct Step {
    const Control* changed;
    std::vector<std::string> stale;
  };
  // A change elsewhere leaves the marks; one at the field's place (its panel) takes them off.
  for (const Step& step : {Step{&list, {"Edit24"}}, Step{&caption, {"Edit24"}}, Step{&panel, {}}}) {
    watch.Notice(*step.changed);
    EXPECT_EQ(Names(watch.Stale()), step.stale) << "after " << step.changed->Name();
  }
}

}  // namespace
}  // namespace tv::form
