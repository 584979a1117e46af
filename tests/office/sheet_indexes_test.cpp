// What the worksheet keeps beside its XML to stay fast on long documents (the merged areas by row, the
// cells of a row in column order, the column spans, the formats a change has already derived) must give
// the answers a walk over the XML would give, also after the sheet changed under them.

#include <gtest/gtest.h>

#include "office_fixtures.h"
#include "platform/office/merge_index.h"
#include "platform/office/styles.h"
#include "platform/office/workbook.h"
#include "platform/office/zip_package.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

RangeRef Area(std::string_view name) { return *ParseRangeName(name); }

std::vector<std::string> Names(const MergeIndex& index) {
  std::vector<std::string> names;
  for (const RangeRef& r : index.All()) names.push_back(RangeName(r));
  return names;
}

TEST(MergeIndex, FindsAndReplacesAreasShortAndTall) {
  MergeIndex index;
  // A2:A1000 is taller than the rows the index enters one by one; the others are entered per row.
  for (const char* name : {"B2:D2", "A2:A1000", "B3:C4", "F10:G10", "B900:E901"}) index.Append(Area(name));

  struct Case {
    const char* cell;
    bool covered;
  };
  for (const Case& c : std::initializer_list<Case>{{"B2", true}, {"D2", true}, {"E2", false}, {"A1", false},
                                                   {"A1000", true}, {"A1001", false}, {"C4", true}, {"C5", false},
                                                   {"G10", true}, {"H10", false}, {"E901", true}, {"E902", false}})
    EXPECT_EQ(index.Covers(*ParseCellName(c.cell)), c.covered) << c.cell;

  // Overlapping B3:C4 and the tall column; the rest keep their order.
  index.RemoveIntersecting(Area("A4:B4"));
  EXPECT_EQ(Names(index), (std::vector<std::string>{"B2:D2", "F10:G10", "B900:E901"}));
  EXPECT_FALSE(index.Covers(*ParseCellName("A500")));
  EXPECT_FALSE(index.Covers(*ParseCellName("B3")));
  EXPECT_TRUE(index.Covers(*ParseCellName("G10"))) << "the index made again after the removal";

  // A question over more rows than the index holds walks the index instead of the rows.
  index.RemoveIntersecting(Area("A1:XFD1048576"));
  EXPECT_TRUE(index.Empty());
  EXPECT_FALSE(index.Covers(*ParseCellName("B2")));
}

class SheetIndexes : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteSampleWorkbook(source_); }
  test::TempDir dir_;
  std::filesystem::path source_ = dir_.Path() / "sample.xlsx";
  std::filesystem::path saved_ = dir_.Path() / "saved.xlsx";
};

// Cells and rows written in any order are saved in the order the format requires and read back.
TEST_F(SheetIndexes, CellsWrittenOutOfOrderAreSavedInOrder) {
  {
    auto book = Workbook::Open(source_);
    Worksheet& sheet = book->Worksheets(2);
    sheet.Cells(40, 5) = "E40";
    sheet.Cells(40, 2) = "B40";
    sheet.Cells(40, 9) = "I40";
    sheet.Cells(40, 3) = "C40";
    sheet.Cells(30, 4) = "D30";
    sheet.Cells(50, 1) = "A50";
    sheet.Cells(35, 1) = "A35";
    book->Save(saved_);
  }
  const std::string xml = ZipPackage::Read(saved_).Get("xl/worksheets/sheet2.xml");
  size_t at = 0;
  for (const char* cell : {"\"A1\"", "\"D30\"", "\"A35\"", "\"B40\"", "\"C40\"", "\"E40\"", "\"I40\"", "\"A50\""}) {
    const size_t found = xml.find(cell, at);
    ASSERT_NE(found, std::string::npos) << cell << " missing or out of order in " << xml;
    at = found;
  }
  auto book = Workbook::Open(saved_);
  Worksheet& sheet = book->Worksheets(2);
  for (const char* cell : {"D30", "A35", "B40", "C40", "E40", "I40", "A50"})
    EXPECT_EQ(sheet.Range(cell).Text(), cell);
  EXPECT_EQ(sheet.UsedRange().Address(), "A1:I50");
}

// A row follows the width its column has now, also when the width changed after an earlier estimate; a
// cell under a merged area does not size its row, whichever row of the area it lies on.
TEST_F(SheetIndexes, RowHeightsFollowWidthsAndMergedAreasAsTheyAreNow) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(2);
  sheet.Cells(3, 2).WrapText(true) = std::string(60, 'x');
  sheet.Range(3, 1, 3, 1).EntireRow().AutoFit();
  const double narrow = sheet.RowHeight(3);
  sheet.Cells(1, 2).ColumnWidth(80);
  EXPECT_LT(sheet.RowHeight(3), narrow) << "the wider column holds the text on fewer lines";
  EXPECT_DOUBLE_EQ(sheet.RowHeight(3), 15);

  for (int row = 100; row < 400; row += 2) sheet.Range(row, 1, row + 1, 1).MergeCells(true);
  sheet.Cells(201, 3) = "одна\nдве\nтри";
  sheet.Range(201, 1, 201, 1).EntireRow().AutoFit();
  EXPECT_DOUBLE_EQ(sheet.RowHeight(201), 45);
  sheet.Range(200, 3, 201, 3).MergeCells(true);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(201), 15) << "the text now lies under a merged area";
  sheet.Range(201, 3, 201, 3).MergeCells(false);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(201), 15) << "unmerged, the text went with the area's first cell";
  EXPECT_TRUE(sheet.Cells(300, 1).MergeCells());
  EXPECT_TRUE(sheet.Cells(301, 1).MergeCells());
  EXPECT_FALSE(sheet.Cells(300, 2).MergeCells());
}

// A format over rows of which some exist and some do not reaches every cell of the range, the new rows
// saved among the old ones in order; the heights of fitted rows among them are saved on their own rows.
TEST_F(SheetIndexes, AFormatOverRowsWithGapsReachesEveryCellAndFittedRowsKeepTheirHeights) {
  {
    auto book = Workbook::Open(source_);
    Worksheet& sheet = book->Worksheets(2);
    for (int row : {60, 63, 64, 70}) sheet.Cells(row, 2) = "B" + std::to_string(row);
    sheet.Cells(60, 3) = "две\nстроки";
    sheet.Cells(64, 3) = "три\nстроки\nздесь";
    for (int row : {64, 60}) sheet.Range(row, 1, row, 1).EntireRow().AutoFit();
    sheet.Range(59, 2, 66, 3).Font().Bold(true);
    const Styles& styles = book->GetStyles();
    for (int row = 59; row <= 66; ++row)
      for (int col = 2; col <= 3; ++col) EXPECT_TRUE(styles.Bold(sheet.StyleOf({row, col}))) << row << "/" << col;
    EXPECT_FALSE(styles.Bold(sheet.StyleOf({70, 2})));
    EXPECT_FALSE(styles.Bold(sheet.StyleOf({66, 4})));
    book->Save(saved_);
  }
  const std::string xml = ZipPackage::Read(saved_).Get("xl/worksheets/sheet2.xml");
  size_t at = 0;
  for (int row = 59; row <= 66; ++row) {
    const size_t found = xml.find("<row r=\"" + std::to_string(row) + "\"", at);
    ASSERT_NE(found, std::string::npos) << "row " << row << " missing or out of order";
    at = found;
  }
  auto book = Workbook::Open(saved_);
  Worksheet& sheet = book->Worksheets(2);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(60), 30);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(64), 45);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(63), 15);
  EXPECT_EQ(sheet.Range("B70").Text(), "B70");
}

// A text with a line feed turns wrapping on and keeps the rest of each cell's own format.
TEST_F(SheetIndexes, LineFeedsWrapEachCellInItsOwnFormat) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(2);
  sheet.Cells(5, 1).Font().Bold(true);
  sheet.Cells(5, 2).HorizontalAlignment(4);
  for (int col = 1; col <= 3; ++col) sheet.Cells(5, col) = "две\nстроки";
  sheet.Cells(6, 1).Font().Bold(true) = "одна строка";
  const Styles& styles = book->GetStyles();
  auto style = [&](int row, int col) { return sheet.StyleOf({row, col}); };
  for (int col = 1; col <= 3; ++col) EXPECT_TRUE(styles.WrapText(style(5, col))) << col;
  EXPECT_TRUE(styles.Bold(style(5, 1)));
  EXPECT_FALSE(styles.Bold(style(5, 2)));
  EXPECT_EQ(styles.HorizontalAlignment(style(5, 2)), 4);
  EXPECT_EQ(styles.HorizontalAlignment(style(5, 3)), 1);
  EXPECT_FALSE(styles.WrapText(style(6, 1))) << "a text of one line leaves wrapping as it was";
  EXPECT_TRUE(styles.Bold(style(6, 1)));
}

}  // namespace
}  // namespace tv::office
