// The form: adoption by name, change notification, docking, paint handlers, life events.

#include <gtest/gtest.h>

#include "platform/form/controls.h"
#include "platform/form/form.h"

namespace tv::form {
namespace {

class FormTest : public ::testing::Test {
 protected:
  EventLoop loop;
  Form form{loop};
};

TEST_F(FormTest, FindsControlsByNameAndRefusesDuplicates) {
  Image panel{"Image362"};
  Edit field{"Edit128"};
  Edit twin{"Edit128"};
  form.Adopt(panel, form.Root());
  form.Adopt(field, panel);
  EXPECT_EQ(form.Find("Edit128"), &field);
  EXPECT_EQ(form.Find("Edit999"), nullptr);
  EXPECT_EQ(field.Parent(), &panel);
  EXPECT_THROW(form.Adopt(twin, panel), std::logic_error);
  Image stray{"stray"};
  Edit orphan{"orphan"};
  EXPECT_THROW(form.Adopt(orphan, stray), std::logic_error);  // a parent not on the form
}

TEST_F(FormTest, ChangesAreNotifiedOnlyWhenSomethingShownChanges) {
  Label label{"Label4"};
  form.Adopt(label, form.Root());
  int notified = 0;
  form.SetChangeListener([&] { ++notified; });
  label.SetText("12:00:00");
  label.SetText("12:00:00");
  label.SetX(10);
  label.SetX(10);
  EXPECT_EQ(notified, 2);
  auto before = form.Revision();
  label.Hide();
  EXPECT_GT(form.Revision(), before);
}

TEST_F(FormTest, RealignDocksToTheParentsSize) {
  Image box{"graf"};
  PlotGrid chart{"PlotGrid1"};
  Image bar{"niz"};
  form.Adopt(box, form.Root(), Design().Size(800, 600));
  form.Adopt(chart, box, Design().DockTo(Dock::Client, {360, 20, 20, 20}));
  form.Adopt(bar, box, Design().Height(4).DockTo(Dock::Bottom));
  form.Realign();
  EXPECT_EQ(chart.X(), 360);
  EXPECT_EQ(chart.Y(), 20);
  EXPECT_EQ(chart.Width(), 420);
  EXPECT_EQ(chart.Height(), 560);
  EXPECT_EQ(bar.Y(), 596);
  EXPECT_EQ(bar.Width(), 800);
}

TEST_F(FormTest, PaintHandlersRunForShowingControlsOnly) {
  Image panel{"textlist"};
  Memo memo{"Memo1"};
  form.Adopt(panel, form.Root());
  form.Adopt(memo, panel);
  int painted = 0;
  memo.OnPaint = [&](Control&) { ++painted; };
  form.RunPaintHandlers();
  panel.Hide();
  form.RunPaintHandlers();
  EXPECT_EQ(painted, 1);
}

TEST_F(FormTest, ShowActivateAndCloseRunTheirEventsOnce) {
  int shown = 0, activated = 0, closed = 0;
  form.OnShow = [&] { ++shown; };
  form.OnActivate = [&] { ++activated; };
  form.OnClose = [&] { ++closed; };
  form.Show();
  form.Show();
  form.Activate();
  form.Activate();
  form.Close();
  form.Close();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(activated, 2);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(form.Closed());
}

TEST_F(FormTest, FileDialogsAreCancelledWithoutAnAnswerer) {
  EXPECT_FALSE(form.AskFile({}).has_value());
}

}  // namespace
}  // namespace tv::form
