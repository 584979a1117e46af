#include <gtest/gtest.h>

#include "office_fixtures.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "platform/office/zip_package.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

class WorkbookRead : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteSampleWorkbook(file_); }
  test::TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "sample.xlsx";
};

TEST_F(WorkbookRead, ReadsCellsAsTheUserSeesThem) {
  auto book = Workbook::Open(file_);
  ASSERT_EQ(book->WorksheetCount(), 2);
  Worksheet& sheet = book->Worksheets(1);
  EXPECT_EQ(sheet.Name(), "Данные");
  EXPECT_EQ(sheet.Cells(1, 1).Text(), "Лицевой счет");
  EXPECT_EQ(sheet.Cells(2, 1).Text(), "1001");
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "1\xC2\xA0" "234,50");
  EXPECT_EQ(sheet.Cells(3, 2).Text(), "2,68");
  EXPECT_EQ(sheet.Cells(4, 2).Text(), "15.03.2023");
  EXPECT_EQ(sheet.Cells(5, 2).Text(), "Март 2023");
  EXPECT_EQ(sheet.Cells(6, 2).Text(), "15.03.2023");
  EXPECT_EQ(sheet.Cells(7, 2).Text(), "12,5%");
  EXPECT_EQ(sheet.Cells(8, 2).Text(), "0,333333333");
  EXPECT_EQ(sheet.Cells(100, 100).Text(), "");
  // Values keep what the cell holds: numbers as numbers, texts as texts, empty as null.
  EXPECT_EQ(sheet.Cells(2, 2).Value(), tv::Value(1234.5));
  EXPECT_EQ(sheet.Cells(1, 2).Value(), tv::Value("Сумма"));
  EXPECT_TRUE(sheet.Cells(100, 1).Value().IsNull());
  EXPECT_EQ(book->Worksheets(2).Cells(1, 1).Text(), "Второй лист");
  EXPECT_TRUE(sheet.Cells(9, 1).MergeCells());
  EXPECT_TRUE(sheet.Cells(9, 4).MergeCells());
  EXPECT_FALSE(sheet.Cells(9, 5).MergeCells());
}

// A number cell is a number only when its whole text is a finite one: "12abc" is no 12 and "0x10" no 0.
// Anything else reads as the text the cell holds, for its reader to refuse.
TEST_F(WorkbookRead, ANumberCellIsANumberOnlyWhenItsWholeTextIsOne) {
  const ZipPackage sample = ZipPackage::Read(file_);
  const std::string sheet_xml = sample.Get("xl/worksheets/sheet1.xml");
  const size_t at = sheet_xml.find("<v>1234.5</v>");
  ASSERT_NE(at, std::string::npos) << sheet_xml;
  struct Case {
    std::string raw;
    tv::Value value;
  } cases[] = {
      {"12abc", tv::Value("12abc")}, {"0x10", tv::Value("0x10")}, {"nan", tv::Value("nan")},
      {"inf", tv::Value("inf")},     {"1e999", tv::Value("1e999")}, {"12,5", tv::Value("12,5")},
      {"1e3", tv::Value(1000.0)},    {"-0.5", tv::Value(-0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    ZipPackage zip = ZipPackage::Read(file_);
    zip.Set("xl/worksheets/sheet1.xml", std::string(sheet_xml).replace(at, 13, "<v>" + c.raw + "</v>"));
    const std::filesystem::path changed = dir_.Path() / "changed.xlsx";
    zip.Write(changed);
    auto book = Workbook::Open(changed);
    Worksheet& sheet = book->Worksheets(1);
    EXPECT_EQ(sheet.Cells(2, 2).Value(), c.value);
    if (c.value.IsText()) {
      EXPECT_EQ(sheet.Cells(2, 2).Text(), c.raw);
    }
    EXPECT_EQ(sheet.RowTexts(2, 2)[2], sheet.Cells(2, 2).Text());
  }
}

TEST_F(WorkbookRead, ReadsAWholeRowAsItsCellsReadOneByOne) {
  auto book = Workbook::Open(file_);
  Worksheet& sheet = book->Worksheets(1);
  // Numbers, dates, percents, texts and merged cells, past the last row and column that hold anything.
  for (int row = 1; row <= 11; ++row) {
    const std::vector<std::string> texts = sheet.RowTexts(row, 5);
    ASSERT_EQ(texts.size(), 6u) << row;
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(texts[col], sheet.Text({row, col})) << row << "," << col;
  }
  EXPECT_EQ(sheet.RowTexts(2, 5)[2], "1\xC2\xA0" "234,50");
  // Columns after last_col are left out.
  EXPECT_EQ(sheet.RowTexts(1, 1), (std::vector<std::string>{"", "Лицевой счет"}));
  EXPECT_EQ(sheet.RowTexts(500, 3), std::vector<std::string>(4));
}

TEST_F(WorkbookRead, ReadsTwoDimensionalRangesAndTheUsedRange) {
  auto book = Workbook::Open(file_);
  Worksheet& sheet = book->Worksheets(1);
  auto texts = sheet.Range(sheet.Cells(1, 1), sheet.Cells(3, 2)).Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], (std::vector<std::string>{"Лицевой счет", "Сумма"}));
  EXPECT_EQ(texts[2], (std::vector<std::string>{"", "2,68"}));
  auto values = sheet.Range("A2:B2").Values();
  EXPECT_EQ(values[0][0], tv::Value(1001.0));
  Range used = sheet.UsedRange();
  EXPECT_EQ(used.Address(), "A1:D9");
  EXPECT_EQ(used.RowsCount(), 9);
  EXPECT_EQ(used.ColumnsCount(), 4);
  // Standard columns are 64 pixels (48 points) wide, standard rows 15 points high.
  EXPECT_DOUBLE_EQ(used.Width(), 4 * 48);
  EXPECT_DOUBLE_EQ(used.Height(), 9 * 15);
  EXPECT_DOUBLE_EQ(sheet.Cells(1, 1).ColumnWidth(), 8.43);
}

}  // namespace
}  // namespace tv::office
