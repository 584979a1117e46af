#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "small_form.h"
#include "support/temp_dir.h"
#include "platform/form/visibility.h"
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

// A field holding the keyboard shows it with its frame and caret; a read-only one (the message line under a
// menu, which passes keys on and takes no typing) looks like a field without the keyboard.
TEST(ScreenshotTest, AReadOnlyFieldHoldingTheKeyboardShowsNoCaretOrFrame) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  tv::test::TempDir dir;
  const auto shot = [&](const char* name) {
    const std::string path = (dir.Path() / name).string();
    EXPECT_TRUE(Screenshot(form, path, 800, 600));
    return QImage(QString::fromStdString(path)).copy(QRect(225, 205, 350, 50));
  };
  form.SetFocus(nullptr);
  const QImage idle = shot("idle.png");
  form.SetFocus(&form.edit);
  const QImage typing = shot("typing.png");
  form.edit.SetReadOnly(true);
  const QImage passing = shot("passing.png");
  EXPECT_NE(typing, idle);
  EXPECT_EQ(passing, idle);
}

TEST(ScreenshotTest, RefusesAnEmptySizeAndAnUnwritablePath) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  tv::test::TempDir dir;
  EXPECT_FALSE(Screenshot(form, (dir.Path() / "zero.png").string(), 0, 600));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "zero.png"));
  EXPECT_FALSE(Screenshot(form, (dir.Path() / "no" / "such" / "folder.png").string(), 80, 60));
}

// Where the check looks for a label's words is where the view paints them: the text's pixels lie inside the
// words' rectangle. A panel laid over half of them is reported, and the left half still shows beside it; a
// panel over all of them hides them whole and is not.
TEST(ScreenshotTest, ALabelsWordsArePaintedWhereTheHalfCoveredCheckLooks) {
  tv::form::EventLoop loop;
  testing::SmallForm form(loop);
  form.panel.Hide();
  tv::test::TempDir dir;
  const tv::form::Rect words = tv::form::WordsRect(form.label);
  ASSERT_FALSE(words.Empty());
  // The text's pixels: those of the label's box that stand out from the background at its empty right end.
  const auto text_pixels = [&](const QImage& image, int from_x, int to_x) {
    QRect found;
    for (int y = 20; y < 50; ++y) {
      const QRgb background = image.pixel(315, y);
      for (int x = from_x; x < to_x; ++x) {
        const QRgb c = image.pixel(x, y);
        const int diff = std::max({std::abs(qRed(c) - qRed(background)), std::abs(qGreen(c) - qGreen(background)),
                                   std::abs(qBlue(c) - qBlue(background))});
        if (diff > 60) found |= QRect(x, y, 1, 1);
      }
    }
    return found;
  };
  const std::string plain = (dir.Path() / "plain.png").string();
  ASSERT_TRUE(Screenshot(form, plain, 800, 600));
  const QRect painted = text_pixels(QImage(QString::fromStdString(plain)), 20, 320);
  ASSERT_FALSE(painted.isEmpty());
  EXPECT_GE(painted.left(), words.x - 1);
  EXPECT_LE(painted.right(), words.Right() + 1);
  EXPECT_GE(painted.top(), words.y - 1);
  EXPECT_LE(painted.bottom(), words.Bottom() + 1);
  EXPECT_GT(painted.width(), words.w * 0.8) << "the words' rectangle as wide as the text";

  tv::form::Image cover{"cover"};
  const double half = words.x + words.w / 2;
  form.Adopt(cover, form.Root(), tv::form::Design().Role(tv::form::ImageRole::Panel).At(half, 0).Size(400, 120));
  const auto problems = tv::form::CheckHalfCoveredWords(form);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].control, &form.label);
  EXPECT_EQ(problems[0].what, "half covered by cover");
  const std::string halved = (dir.Path() / "halved.png").string();
  ASSERT_TRUE(Screenshot(form, halved, 800, 600));
  EXPECT_FALSE(text_pixels(QImage(QString::fromStdString(halved)), 20, static_cast<int>(half) - 1).isEmpty())
      << "the first half of the words still shows beside the panel";

  cover.SetX(0);
  EXPECT_TRUE(tv::form::CheckHalfCoveredWords(form).empty());
}

}  // namespace
}  // namespace tv::view
