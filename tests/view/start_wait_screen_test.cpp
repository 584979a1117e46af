// The start's wait for its first attachment as painted in the login panel's place: the seconds and what
// Esc does show whole, nothing covers them, at the smallest screen and a full HD one.

#include <QColor>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

#include "platform/form/font_metrics.h"
#include "platform/form/visibility.h"
#include "program/connecting_screen.h"
#include "program/main_form.h"
#include "support/temp_dir.h"
#include "program_screen.h"
#include "view/paint_util.h"
#include "view/window.h"

namespace tv::view {
namespace {

using testing::Screen;

class StartWaitScreenTest : public ::testing::TestWithParam<Screen> {};

TEST_P(StartWaitScreenTest, TheSecondsAndWhatEscDoesShowWholeWhereTheLoginComes) {
  const Screen screen = GetParam();
  tv::form::EventLoop loop;
  program::TForm1 form(loop);
  testing::ShowLaidOut(form, screen);
  // As activation does: the login panel in the middle of the form; the wait takes its place.
  form.pass.SetPosition((form.Width() - form.pass.Width()) / 2, (form.Height() - form.pass.Height()) / 2);
  program::ShowStartWait(form, [] {});
  program::ShowStartWaited(form, 29);  // the longest count before the limit's words come
  EXPECT_EQ(form.passWait.X(), form.pass.X());
  EXPECT_EQ(form.passWait.Y(), form.pass.Y());
  EXPECT_EQ(form.Focused(), &form.passWaitText);
  for (const tv::form::VisibilityProblem& p : tv::form::CheckVisibility(form))
    ADD_FAILURE() << p.control->Name() << ": " << p.what;

  tv::test::TempDir dir;
  const std::string path = dir.File("wait.png");
  ASSERT_TRUE(Screenshot(form, path, screen.width, screen.height));
  const QImage image(QString::fromStdString(path));
  const double scale = screen.width / form.Width();
  for (const tv::form::Label* label : {&form.passWaitText, &form.passWaitHint}) {
    SCOPED_TRACE(label->Name());
    // On one line, inside the label.
    const QFont font = FontOf(*label, tv::form::DefaultFontPx(tv::form::Kind::Label));
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(ToQString(label->Text())), label->Width());
    EXPECT_LE(QFontMetricsF(font).height(), label->Height());
    // Painted: light letters on the dark panel.
    int light = 0;
    for (int y = static_cast<int>(label->AbsoluteY() * scale); y < (label->AbsoluteY() + label->Height()) * scale; ++y)
      for (int x = static_cast<int>(label->AbsoluteX() * scale); x < (label->AbsoluteX() + label->Width()) * scale; ++x)
        light += QColor(image.pixel(x, y)).lightness() > 150 ? 1 : 0;
    EXPECT_GT(light, 50);
  }
  // The login panel stays out of sight until the wait ends, and then takes its place again.
  EXPECT_FALSE(form.pass.Visible());
  program::EndStartWait(form);
  EXPECT_FALSE(form.passWait.Visible());
  EXPECT_TRUE(form.pass.Visible());
}

INSTANTIATE_TEST_SUITE_P(Screens, StartWaitScreenTest, ::testing::Values(Screen{1366, 768}, Screen{1920, 1080}));

}  // namespace
}  // namespace tv::view
