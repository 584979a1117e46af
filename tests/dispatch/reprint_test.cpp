// F4 prints the last document again: a document made on this workstation goes to the printer a second
// time through the worker's job, also in preview mode; without one the operator is told why.

#include <filesystem>

#include "platform/office/office_error.h"
#include "program/document_output.h"
#include "screen_fixture.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"

namespace tv::dispatch::test {
namespace {

using namespace std::chrono_literals;

class Reprint : public ScreenFixture {
 protected:
  Reprint() : ScreenFixture(10ms) {
    // The card documents' template, from the folder where the build writes the templates.
    std::filesystem::copy_file(std::filesystem::path(TARVELON_BINARY_DIR) / "src" / "app" / "k2.xlsx",
                               dir.Path() / "k2.xlsx");
  }
};

TEST_F(Reprint, F4PrintsTheLastDocumentAgainEvenInPreviewMode) {
  tv::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  office::Worksheet& sheet = program.documents.OpenTemplate("k2.xlsx").ActiveSheet();
  sheet.Cells(1, 2) = "Иванов Иван Иванович";
  sheet.Cells(5, 2) = "ИСТОРИЯ СОБЫТИЙ";
  program.documents.FinishDocument();
  program.documents.CloseSpreadsheet();
  ASSERT_TRUE(cups.WaitForOutput(60)) << "the document itself was not printed";
  std::filesystem::remove(cups.Output());

  program.g.rejimprint = 1;
  program.g.focus = "2105";
  EXPECT_EQ(Run("key F4\nwait idle\nmessages\nget focus\n"), "focus=2105\n");
  ASSERT_TRUE(cups.WaitForOutput(60)) << "F4 printed nothing";
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
  const std::string text = tv::test::PdfText(cups.Output());
  EXPECT_NE(text.find("Иванов Иван Иванович"), std::string::npos) << text;
  EXPECT_NE(text.find("ИСТОРИЯ СОБЫТИЙ"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / program::kBufHtm)) << "the reprint has no preview";
}

TEST_F(Reprint, F4WithoutADocumentSaysSoAndLeavesTheScreenUsable) {
  ASSERT_FALSE(std::filesystem::exists(dir.Path() / program::kBufXls));
  const std::string told = Run("key F4\nwait idle\nmessages\nget focus\nshow stop Visible\n");
  EXPECT_NE(told.find("Нет документа для повторной печати"), std::string::npos) << told;
  EXPECT_NE(told.find("focus=1\nstop.Visible=False\n"), std::string::npos) << told;
}

}  // namespace
}  // namespace tv::dispatch::test
