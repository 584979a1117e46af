/*
 * Writes into the sample workbook the way a document does, then checks what a reopened save holds.
 * Texts, numbers, a formula, merges, borders, formats, sizes and print titles must read back, and
 * untouched parts must stay byte for byte. Saving over the source, filling ranges, merging,
 * fitting rows, large sheets and copying rows must behave as pinned down below. Each test starts
 * from a fresh sample written by SetUp.
 */
#include <gtest/gtest.h>

#include "office_fixtures.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook.h"
#include "platform/office/zip_package.h"
#include "support/temp_dir.h"

namespace tv::office {
namespace {

class WorkbookWrite : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteSampleWorkbook(source_); }
  test::TempDir dir_;
  // dir_ is declared before these paths, so it exists when they are built from its folder;
  // reordering the members would read a TempDir not yet made.
  std::filesystem::path source_ = dir_.Path() / "sample.xlsx";
  std::filesystem::path saved_ = dir_.Path() / "saved.xlsx";
};

// What a document writes: texts, numbers, a formula, merged and aligned blocks, borders, sizes.
void FillLikeADocument(Worksheet& sheet) {
  sheet.Cells(12, 2) = "ИСТОРИЯ СОБЫТИЙ";
  // The merge spans B12 to K12; the saved alignment is checked on B12, its first cell.
  sheet.Range(12, 2, 12, 11).MergeCells(true).HorizontalAlignment(3);
  sheet.Cells(13, 2) = "Дата рождения 01.02.1960 Номер тел.: 123\nпроживает 2";
  sheet.Cells(14, 2) = 12.5;
  sheet.Cells(14, 3).Formula("=B14*2");
  // Leading spaces, a literal _x0041_ and a control character must survive saving unchanged, as
  // the read-back check requires.
  sheet.Cells(15, 2) = "  с пробелами и _x0041_ \x01";
  sheet.Range(16, 2, 18, 4).Borders().LineStyle(1);
  sheet.Range(16, 3, 18, 3).Borders().LineStyle(0);
  sheet.Range(16, 3, 18, 3).Borders(1).LineStyle(1);
  sheet.Cells(19, 2).Borders(4).LineStyle(1);
  sheet.Cells(20, 2).VerticalAlignment(2).WrapText(true).Font().Size(12).Font().Bold(true);
  sheet.Cells(20, 3).Interior().ColorIndex(2);
  sheet.Cells(21, 1).RowHeight(30);
  sheet.Cells(1, 6).ColumnWidth(20);
  // Print title rows are stored as a defined name in the workbook part, which the next test finds
  // there.
  sheet.PrintTitleRows("$4:$5");
}

TEST_F(WorkbookWrite, WhatIsWrittenReadsBackAfterSaving) {
  {
    auto book = Workbook::Open(source_);
    FillLikeADocument(book->Worksheets(1));
    book->Save(saved_);
  }
  auto book = Workbook::Open(saved_);
  Worksheet& sheet = book->Worksheets(1);
  const Styles& styles = book->GetStyles();
  EXPECT_EQ(sheet.Cells(12, 2).Text(), "ИСТОРИЯ СОБЫТИЙ");
  EXPECT_TRUE(sheet.Cells(12, 11).MergeCells());
  EXPECT_EQ(styles.HorizontalAlignment(sheet.StyleOf({12, 2})), 3);
  EXPECT_EQ(sheet.Cells(13, 2).Text(), "Дата рождения 01.02.1960 Номер тел.: 123\nпроживает 2");
  EXPECT_TRUE(styles.WrapText(sheet.StyleOf({13, 2}))) << "a line feed turns wrapping on";
  EXPECT_EQ(sheet.Cells(14, 2).Value(), tv::Value(12.5));
  EXPECT_EQ(sheet.Cells(14, 2).Text(), "12,5");
  EXPECT_EQ(sheet.Formula({14, 3}), "=B14*2");
  EXPECT_EQ(sheet.Cells(15, 2).Text(), "  с пробелами и _x0041_ \x01");
  // Borders: the block 16-18 x 2-4 framed cell by cell, column 3 cleared and given its left edges.
  EXPECT_TRUE(styles.HasEdge(sheet.StyleOf({16, 2}), Edge::Top));
  EXPECT_TRUE(styles.HasEdge(sheet.StyleOf({18, 4}), Edge::Right));
  EXPECT_TRUE(styles.HasEdge(sheet.StyleOf({17, 3}), Edge::Left));
  EXPECT_FALSE(styles.HasEdge(sheet.StyleOf({17, 3}), Edge::Top));
  EXPECT_FALSE(styles.HasEdge(sheet.StyleOf({17, 3}), Edge::Right));
  EXPECT_TRUE(styles.HasEdge(sheet.StyleOf({19, 2}), Edge::Bottom));
  EXPECT_FALSE(styles.HasEdge(sheet.StyleOf({19, 2}), Edge::Left));
  // One style index carries all four formats set on B20 in a chain.
  int bold = sheet.StyleOf({20, 2});
  EXPECT_EQ(styles.VerticalAlignment(bold), 2);
  EXPECT_TRUE(styles.WrapText(bold));
  EXPECT_DOUBLE_EQ(styles.FontSize(bold), 12);
  EXPECT_TRUE(styles.Bold(bold));
  EXPECT_EQ(styles.ColorIndex(sheet.StyleOf({20, 3})), 2);
  EXPECT_DOUBLE_EQ(sheet.Cells(21, 1).RowHeight(), 30);
  EXPECT_DOUBLE_EQ(sheet.Cells(1, 6).ColumnWidth(), 20);
  EXPECT_EQ(sheet.PrintTitleRows(), "$4:$5");
  // What was there before is still there.
  EXPECT_EQ(sheet.Cells(2, 2).Text(), "1\xC2\xA0" "234,50");
  EXPECT_TRUE(sheet.Cells(9, 1).MergeCells());
}

TEST_F(WorkbookWrite, KeepsWhatItDidNotTouch) {
  {
    auto book = Workbook::Open(source_);
    FillLikeADocument(book->Worksheets(1));
    book->Save(saved_);
  }
  ZipPackage before = ZipPackage::Read(source_), after = ZipPackage::Read(saved_);
  // The second sheet, the shared strings and the document properties are untouched and must match
  // the source byte for byte; the texts written above therefore do not enter the shared strings.
  EXPECT_EQ(after.Get("xl/worksheets/sheet2.xml"), before.Get("xl/worksheets/sheet2.xml"));
  EXPECT_EQ(after.Get("xl/sharedStrings.xml"), before.Get("xl/sharedStrings.xml"));
  EXPECT_EQ(after.Get("docProps/core.xml"), before.Get("docProps/core.xml"));
  const std::string& sheet = after.Get("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<dataValidations"), std::string::npos);
  EXPECT_NE(sheet.find("sqref=\"A10:A20\""), std::string::npos);
  // The schema's order: merged cells before the validations, those before the page margins.
  EXPECT_LT(sheet.find("<mergeCells"), sheet.find("<dataValidations"));
  EXPECT_LT(sheet.find("<dataValidations"), sheet.find("<pageMargins"));
  EXPECT_NE(after.Get("xl/workbook.xml").find("_xlnm.Print_Titles"), std::string::npos);
  // fullCalcOnLoad asks a reader to recalculate every formula, such as C14's, on opening.
  EXPECT_NE(after.Get("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
}

TEST_F(WorkbookWrite, SavesOverTheFileItCameFrom) {
  {
    auto book = Workbook::Open(source_);
    book->ActiveSheet().Cells(30, 1) = "дописано";
    // Saved over the very file it was opened from; both the new and the old texts must survive.
    book->Save(source_);
  }
  auto book = Workbook::Open(source_);
  EXPECT_EQ(book->ActiveSheet().Cells(30, 1).Text(), "дописано");
  EXPECT_EQ(book->ActiveSheet().Cells(1, 1).Text(), "Лицевой счет");
}

TEST_F(WorkbookWrite, TwoDimensionalValuesFillFromTheFirstCell) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(2);
  sheet.Cells(3, 3) = "останется";
  // The range is 2 rows by 3 columns. The first row fills A2:C2, with a null emptying C2. The
  // short second row sets only A3 and leaves C3 alone, and the third row falls outside and is
  // dropped.
  sheet.Range(2, 1, 3, 3).Value({{tv::Value("a"), tv::Value(1.5), tv::Value()}, {tv::Value("b")}, {tv::Value("за пределом")}});
  EXPECT_EQ(sheet.Cells(2, 1).Text(), "a");
  EXPECT_EQ(sheet.Cells(2, 2).Value(), tv::Value(1.5));
  EXPECT_TRUE(sheet.Cells(2, 3).Value().IsNull());
  EXPECT_EQ(sheet.Cells(3, 1).Text(), "b");
  EXPECT_EQ(sheet.Cells(3, 3).Text(), "останется");
  EXPECT_EQ(sheet.Cells(4, 1).Text(), "");
  // Empty texts and nulls empty a cell.
  sheet.Cells(2, 1) = "";
  EXPECT_TRUE(sheet.Cells(2, 1).Value().IsNull());
}

TEST_F(WorkbookWrite, MergingKeepsTheFirstValueAndReplacesOverlappingAreas) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(2);
  sheet.Cells(5, 1) = "первая";
  sheet.Cells(5, 2) = "вторая";
  sheet.Range(5, 1, 5, 3).MergeCells(true);
  EXPECT_EQ(sheet.Cells(5, 1).Text(), "первая");
  EXPECT_EQ(sheet.Cells(5, 2).Text(), "");
  // B5:D6 overlaps A5:C5, so the old area goes and only the new one stays.
  sheet.Range(5, 2, 6, 4).MergeCells(true);
  ASSERT_EQ(sheet.MergedAreas().size(), 1u);
  EXPECT_EQ(RangeName(sheet.MergedAreas()[0]), "B5:D6");
}

TEST_F(WorkbookWrite, AutoFitRowsFollowTheirLines) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(2);
  // The 50-point height set by hand is replaced by AutoFit: three lines of 15 points give 45.
  sheet.Cells(6, 1).RowHeight(50);
  sheet.Cells(6, 1) = "одна\nдве\nтри";
  sheet.Range(6, 1, 6, 1).EntireRow().AutoFit();
  EXPECT_DOUBLE_EQ(sheet.Cells(6, 1).RowHeight(), 45);
  // Fitting a single cell is refused; only whole rows fit.
  EXPECT_THROW(sheet.Cells(6, 1).AutoFit(), OfficeError);
  // Saved, the row keeps the height of its lines: readers that would leave it at one line get it stored.
  sheet.Cells(6, 1) = "одна\nдве\nтри\nчетыре";
  book->Save(saved_);
  // Four lines at 15 points each: 60.
  EXPECT_DOUBLE_EQ(Workbook::Open(saved_)->Worksheets(2).Cells(6, 1).RowHeight(), 60);
}

TEST_F(WorkbookWrite, FillsLargeSheets) {
  auto book = Workbook::Open(source_);
  Worksheet& sheet = book->Worksheets(1);
  for (int r = 1; r <= 2000; ++r)
    for (int c = 1; c <= 10; ++c) sheet.Cells(r + 30, c) = "Текст " + std::to_string(r);
  book->Save(saved_);
  auto again = Workbook::Open(saved_);
  // 2000 rows from row 31 end at 2030, and ten columns end at J.
  EXPECT_EQ(again->Worksheets(1).Cells(2030, 10).Text(), "Текст 2000");
  EXPECT_EQ(again->Worksheets(1).UsedRange().Address(), "A1:J2030");
}

// A block of rows copied below itself keeps its texts, heights and merged areas, the rows it lands on lose
// what they held, and a page break written before it reaches the saved sheet in the schema's order.
TEST_F(WorkbookWrite, CopiedRowsKeepTheBlockAndPageBreaksAreSaved) {
  {
    auto book = Workbook::Open(source_);
    Worksheet& sheet = book->Worksheets(1);
    sheet.Cells(1, 2) = "шапка";
    sheet.Range(1, 2, 1, 4).MergeCells(true);
    sheet.Cells(2, 2) = 7.5;
    sheet.Cells(2, 1).RowHeight(30);
    sheet.Cells(4, 3) = "затирается";
    // Copies the block starting at row 1 to start at row 4, so B1:D1's merge lands on row 4 and
    // row 2's height and value on row 5.
    sheet.CopyRows(1, 3, 4);
    sheet.AddRowBreak(3);
    // Written after the copy, this replaces the 7.5 copied to B5.
    sheet.Cells(5, 2) = 8;
    // Destination row 3 lies inside the rows being copied.
    EXPECT_THROW(sheet.CopyRows(2, 4, 3), OfficeError) << "a copy onto its own rows";
    book->Save(saved_);
  }
  auto book = Workbook::Open(saved_);
  Worksheet& sheet = book->Worksheets(1);
  EXPECT_EQ(sheet.Cells(4, 2).Text(), "шапка");
  EXPECT_EQ(sheet.Cells(4, 3).Text(), "") << "the copy replaces the row";
  EXPECT_TRUE(sheet.Cells(4, 4).MergeCells());
  EXPECT_DOUBLE_EQ(sheet.Cells(5, 1).RowHeight(), 30);
  EXPECT_EQ(sheet.Cells(5, 2).Value(), tv::Value(8.0));
  EXPECT_EQ(sheet.Cells(2, 2).Value(), tv::Value(7.5)) << "the source stays";
  const std::string xml = ZipPackage::Read(saved_).Get("xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<brk id=\"3\""), std::string::npos) << xml;
  // The schema puts rowBreaks after pageMargins, whichever order the calls came in.
  EXPECT_LT(xml.find("<pageMargins"), xml.find("<rowBreaks"));
}

}  // namespace
}  // namespace tv::office
