// Receipt blanks (job 42) from the service panel: the whole batch as one print job on a CUPS queue of the
// test's own, two numbers a page; the first number not printed offered next and kept in conn.txt; a range
// that runs backwards refused at the panel.

#include <gtest/gtest.h>

#include <string>

#include "bulk_month.h"
#include "data/conn_file.h"
#include "program/connection_settings.h"
#include "support/long_text.h"
#include "support/pdf_layout.h"
#include "support/pdf_text.h"
#include "support/private_cups.h"
#include "worker/documents/receipt_blanks.h"

namespace tv::panels::test {
namespace {

TEST(BlankPages, PairsFromTheFirstNumberWhileBelowTheLast) {
  const struct {
    std::int64_t first, last, pages;
  } cases[] = {{1, 4, 2}, {1, 3, 1}, {1, 2, 1}, {0, 0, 0}, {2, 2, 0}, {5, 2, 0}, {7, 8, 1}};
  for (const auto& c : cases) EXPECT_EQ(worker::BlankPages(c.first, c.last), c.pages) << c.first << ".." << c.last;
  EXPECT_EQ(worker::BlankNumber(7), "000007");
  EXPECT_EQ(worker::BlankNumber(1234567), "1234567");
}

class ReceiptBlanks : public BulkMonth {
 protected:
  ReceiptBlanks() {
    std::filesystem::copy_file(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kBlankTemplate,
                               dir.Path() / worker::kBlankTemplate);
  }
  // From the main menu to the blanks panel, the two numbers typed, then the print command.
  std::string PrintBlanks(const std::string& first, const std::string& last) {
    return Run("key Down x3\nkey Enter\nkey Down x7\nkey Enter\nkey Backspace x10\ntype " + first +
               "\nkey Enter\nkey Backspace x10\ntype " + last + "\nkey Enter\nkey Enter\nwait idle\nmessages\n");
  }
  tv::test::PrivateCups cups;
};

TEST_F(ReceiptBlanks, ABatchPrintsAsOneJobAndTheNextStartsAfterIt) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  EXPECT_EQ(PrintBlanks("1", "4"), "");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  EXPECT_EQ(tv::test::PdfPages(cups.Output()), 2);
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
  const std::string text = tv::test::PdfText(cups.Output());
  for (const char* number : {"000001", "000002", "000003", "000004"}) {
    size_t count = 0;
    for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) ++count;
    EXPECT_EQ(count, 2u) << number << "\n" << text;
  }
  EXPECT_EQ(text.find("000005"), std::string::npos);
  EXPECT_NE(text.find("МУП Водоканал"), std::string::npos);
  EXPECT_EQ(Show("Edit146"), "5");
  const auto lines = data::ConnFile::Load(program::ConnFilePath(program)).Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "1");
  EXPECT_EQ(lines[4], "5");
  EXPECT_EQ(Run("key Enter\nshow Edit146\nshow Edit147\n"), "Edit146.Text=5\nEdit147.Text=9\n");
}

// The supplier's name at a real length (a full name of 100 letters) and at the 200 its column holds: it
// wraps on every blank, whole, and the four blanks still make one page.
class ReceiptBlanksOfALongName : public ReceiptBlanks, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReceiptBlanksOfALongName, PrintTheNameWholeOnEachBlank) {
  if (!cups.Running()) GTEST_SKIP() << cups.Error();
  const std::string& name = GetParam();
  Sql("update last set pred = '" + name + "'");
  auto rows = program.db.PassTable.Open({"select * from last", {}});
  program.tables.lastMemTable.LoadFrom(*rows);
  EXPECT_EQ(PrintBlanks("1", "2"), "");
  ASSERT_TRUE(cups.WaitForOutput(90)) << "nothing printed";
  EXPECT_EQ(tv::test::PdfPages(cups.Output()), 1);
  EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output(), std::vector<std::string>(4, name)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReceiptBlanksOfALongName,
    ::testing::Values("Муниципальное унитарное предприятие «Водоканал Сосновского муниципального района Челябинской области»",
                      tv::test::LongText("Муниципальное унитарное предприятие «Водоканал городского округа Сосновский» ", 200)));

TEST_F(ReceiptBlanks, ARangeThatRunsBackwardsIsRefusedAtThePanel) {
  EXPECT_EQ(PrintBlanks("5", "2"), "1Номер \"до\" меньше номера \"от\"\n");
  EXPECT_EQ(Get("focusPr"), "");
  EXPECT_EQ(Get("focus"), "492");
}

}  // namespace
}  // namespace tv::panels::test
