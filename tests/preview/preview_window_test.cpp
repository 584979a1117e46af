/*
 * Tests the preview window against work files written the way document output leaves them: an HTML
 * sheet in buf.htm and its size in buf.txt. One offscreen QApplication serves the whole suite; it
 * is created before the first test and destroyed after the last.
 */
#include "view/preview/preview_window.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/office/preview_size.h"
#include "support/temp_dir.h"

namespace tv::view {
namespace {

class PreviewWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The offscreen platform lets widgets be shown without a display, and it has to be set before
    // QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // argc and argv are static because QApplication keeps referring to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "test_preview";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  // The work files of a preview as the document output leaves them.
  void WriteWorkFiles(long width, long height) {
    std::ofstream(dir_.Path() / "buf.htm")
        << "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/></head><body>"
           "<table><tr><td>Иванов Иван Иванович</td><td>Л/С: 100200</td></tr></table></body></html>";
    office::WritePreviewSize(dir_.Path() / "buf.txt", {width, height});
  }

  static std::unique_ptr<QApplication> app_;
  test::TempDir dir_;
};

std::unique_ptr<QApplication> PreviewWindowTest::app_;

TEST_F(PreviewWindowTest, ShowsTheExportedSheetAtTheSizeOfBufTxt) {
  WriteWorkFiles(432, 600);
  PreviewWindow window(dir_.Path());
  window.show();
  EXPECT_EQ(window.size(), QSize(432, 600));
  EXPECT_TRUE(window.toPlainText().contains(QStringLiteral("Иванов Иван Иванович")));
  EXPECT_TRUE(window.toPlainText().contains(QStringLiteral("Л/С: 100200")));
}

TEST_F(PreviewWindowTest, EscClosesIt) {
  WriteWorkFiles(300, 200);
  PreviewWindow window(dir_.Path());
  window.show();
  ASSERT_TRUE(window.isVisible());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, WithoutBufTxtTakesADefaultSize) {
  // No work files are written here, so 800x600 is what the window takes without buf.txt.
  PreviewWindow window(dir_.Path());
  EXPECT_EQ(window.size(), QSize(800, 600));
}

}  // namespace
}  // namespace tv::view
