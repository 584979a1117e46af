// The program's own form on the login screen, painted as the window paints it.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "program/main_form.h"
#include "program/screen_layout.h"
#include "support/temp_dir.h"
#include "view/window.h"

// Names the screen size in test lists.
void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << "x" << size.height(); }

namespace tv::view {
namespace {

class LoginScreenTest : public ::testing::TestWithParam<QSize> {};

TEST_P(LoginScreenTest, ShowsTheLoginPanelOverTheBackground) {
  const QSize screen = GetParam();
  tv::form::EventLoop loop;
  tv::program::TForm1 form(loop);
  form.SetScreenSize(screen.width(), screen.height());
  tv::program::ApplyScreenLayout(form);
  // As activation does: the panel in the middle of the form, the work date with its prompt.
  form.pass.SetPosition((form.Width() - form.pass.Width()) / 2, (form.Height() - form.pass.Height()) / 2);
  form.Edit23.SetTextPrompt("01.03.2024");
  form.Edit23.SetFocus();
  form.Show();  // the panel fades in
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (form.FloatAnimation1.Running() && std::chrono::steady_clock::now() < deadline) {
    loop.RunUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
  }
  ASSERT_DOUBLE_EQ(form.pass.Opacity(), 1);

  tv::test::TempDir dir;
  const std::string path = dir.File("login.png");
  ASSERT_TRUE(Screenshot(form, path, screen.width(), screen.height()));
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), screen);

  const QRect panel(static_cast<int>(form.pass.X()), static_cast<int>(form.pass.Y()),
                    static_cast<int>(form.pass.Width()), static_cast<int>(form.pass.Height()));
  const QRgb background = image.pixel(panel.center().x(), panel.top() - 40);
  int differing = 0, total = 0;
  for (int y = panel.top() + 2; y < panel.bottom() - 2; y += 3) {
    for (int x = panel.left() + 2; x < panel.right() - 2; x += 3, ++total) {
      differing += image.pixel(x, y) != background ? 1 : 0;
    }
  }
  EXPECT_GT(differing, total * 9 / 10) << "the panel covers the background";

  // Its captions are drawn: the rows of the caption "Рабочая дата" hold light text on the dark panel.
  const QRect caption(panel.left() + static_cast<int>(form.passDateCaption.X()),
                      panel.top() + static_cast<int>(form.passDateCaption.Y()), 150,
                      static_cast<int>(form.passDateCaption.Height()));
  int light = 0;
  for (int y = caption.top(); y < caption.bottom(); ++y) {
    for (int x = caption.left(); x < caption.right(); ++x) light += QColor(image.pixel(x, y)).lightness() > 150 ? 1 : 0;
  }
  EXPECT_GT(light, 50);
}

INSTANTIATE_TEST_SUITE_P(Screens, LoginScreenTest, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)));

}  // namespace
}  // namespace tv::view
