// The form: adoption by name, change notification, docking, paint handlers, life events.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Docked children follow their panel whenever its size changes, not only at start-up, down to their own
// docked children; a bottom-docked label stays on the bottom edge when its own height changes.
TEST_F(FormTest, DockedChildrenFollowTheirParentsSize) {
  Image panel{"ImGrid"};
  Label summary{"Labgrid"};
  StringGrid grid{"Grid1"};
  Image inner{"inner"};
  form.Adopt(panel, form.Root(), Design().Size(900, 400));
  form.Adopt(summary, panel, Design().Height(30).DockTo(Dock::Bottom, {8, 0, 8, 4}));
  form.Adopt(grid, panel, Design().DockTo(Dock::Client, {4, 4, 4, 34}));
  form.Adopt(inner, grid, Design().DockTo(Dock::Client));
  form.Realign();
  struct Case {
    double width, height;
  };
  for (const Case c : {Case{900, 110}, Case{929, 362}, Case{300, 60}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    panel.SetSize(c.width, c.height);
    EXPECT_EQ(summary.Y(), c.height - 4 - 30);
    EXPECT_EQ(summary.Width(), c.width - 16);
    EXPECT_EQ(grid.Width(), c.width - 8);
    EXPECT_EQ(grid.Height(), c.height - 38);
    EXPECT_EQ(inner.Height(), grid.Height());
  }
  summary.SetHeight(50);
  EXPECT_EQ(summary.Y(), 60 - 4 - 50);
}

// The control that loses the keyboard is reported changed as well as the one that gets it, so that a view
// repainting only what changed takes the focus frame off it.
TEST_F(FormTest, AFocusChangeReportsBothControls) {
  Edit kind{"Edit24"};
  Edit amount{"Edit25"};
  form.Adopt(kind, form.Root());
  form.Adopt(amount, form.Root());
  kind.SetFocus();
  std::vector<std::string> changed;
  form.SetChangeListener([&](const Control& c) { changed.push_back(c.Name()); });
  amount.SetFocus();
  EXPECT_NE(std::find(changed.begin(), changed.end(), "Edit24"), changed.end());
  EXPECT_NE(std::find(changed.begin(), changed.end(), "Edit25"), changed.end());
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
