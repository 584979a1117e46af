#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "small_form.h"
#include "support/temp_dir.h"
#include "view/window.h"

namespace tv::view {
namespace {

TEST(ScreenshotTest, PaintsThePanelOverTheBackground) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  form.edit.SetText("01.03.2024");
  tv::test::TempDir dir;
  const std::string path = (dir.Path() / "shot.png").string();

  ASSERT_TRUE(Screenshot(form, path, 800, 600));
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(800, 600));
  const QRgb background = image.pixel(700, 520);
  EXPECT_NE(image.pixel(210, 160), background) << "the panel's surface";
  EXPECT_NE(image.pixel(240, 230), background) << "the edit";
  int differing = 0;
  for (int y = 150; y < 390; y += 4) {
    for (int x = 200; x < 600; x += 4) differing += image.pixel(x, y) != background ? 1 : 0;
  }
  EXPECT_GT(differing, 100 * 60 * 9 / 10) << "most of the panel differs from the background";
}

TEST(ScreenshotTest, ScalesTheFormToTheRequestedSize) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  tv::test::TempDir dir;
  const std::string path = (dir.Path() / "small.png").string();
  ASSERT_TRUE(Screenshot(form, path, 400, 300));
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(400, 300));
  EXPECT_NE(image.pixel(150, 130), image.pixel(350, 260)) << "the panel, at half its size";
}

TEST(ScreenshotTest, HiddenControlsAndTransparentPanelsLeaveTheBackground) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  form.label.Hide();
  form.panel.SetOpacity(0);
  tv::test::TempDir dir;
  const std::string path = (dir.Path() / "empty.png").string();
  ASSERT_TRUE(Screenshot(form, path, 800, 600));
  const QImage image(QString::fromStdString(path));
  EXPECT_EQ(image.pixel(400, 270), image.pixel(400 - 300, 270)) << "nothing at the panel's place";
}

TEST(ScreenshotTest, RunsThePaintHandlersFirst) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  int paints = 0;
  form.label.OnPaint = [&](tv::form::Control&) { ++paints; };
  tv::test::TempDir dir;
  ASSERT_TRUE(Screenshot(form, (dir.Path() / "a.png").string(), 80, 60));
  EXPECT_EQ(paints, 1);
}

TEST(ScreenshotTest, RefusesAnEmptySizeAndAnUnwritablePath) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  tv::test::TempDir dir;
  EXPECT_FALSE(Screenshot(form, (dir.Path() / "zero.png").string(), 0, 600));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "zero.png"));
  EXPECT_FALSE(Screenshot(form, (dir.Path() / "no" / "such" / "folder.png").string(), 80, 60));
}

}  // namespace
}  // namespace tv::view
