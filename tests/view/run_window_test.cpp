#include "view/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <chrono>

#include "small_form.h"

namespace tv::view {
namespace {

using namespace std::chrono_literals;

TEST(RunWindowTest, ShowsTheFormFullScreenAndEndsWhenAHandlerClosesIt) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  form.SetSize(0, 0);  // as the program before its layout: the window gives it the screen's size
  bool shown_full_screen = false;
  bool pointer_hidden = false;
  QRect placed;
  int shows = 0;
  form.OnShow = [&] { ++shows; };
  loop.AddTimer(
      50ms,
      [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (!window->isVisible()) continue;
          shown_full_screen = window->isFullScreen();
          placed = window->normalGeometry();
          pointer_hidden = window->cursor().shape() == Qt::BlankCursor;
        }
        form.Close();
      },
      false);
  char name[] = "tarvelon";
  char* argv[] = {name, nullptr};

  EXPECT_EQ(RunWindow(form, 1, argv), 0);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(shown_full_screen);
  // Where no window manager makes it full screen, the window covers the screen all the same.
  EXPECT_EQ(placed, QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(pointer_hidden);
  // The offscreen screen (800 x 800) is smaller than the layout's least size: the form is laid out at
  // twice its size, keeping its proportions, and drawn scaled down.
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const double grow = std::max({1.0, 1600.0 / screen.width(), 900.0 / screen.height()});
  EXPECT_EQ(form.ScreenWidth(), std::lround(screen.width() * grow));
  EXPECT_EQ(form.ScreenHeight(), std::lround(screen.height() * grow));
  EXPECT_EQ(form.Width(), std::lround(screen.width() * grow));
  EXPECT_GE(form.ScreenWidth(), 1600);
  EXPECT_GE(form.ScreenHeight(), 900);
}

TEST(RunWindowTest, AFormClosedDuringItsShowNeverEntersTheLoop) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  form.OnShow = [&] { form.Close(); };  // a second instance ends at once
  char name[] = "tarvelon";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunWindow(form, 1, argv), 0);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Width(), 800) << "a form with a size keeps it";
}

}  // namespace
}  // namespace tv::view
