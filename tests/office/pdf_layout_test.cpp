// The layout check of printed documents: its rules on pages of known boxes, and on sheets that
// LibreOffice prints with rows that do and do not fit their wrapped text.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/office/libreoffice.h"
#include "support/pdf_layout.h"
#include "support/temp_dir.h"

namespace tv::test {
namespace {

// One page case: words and border lines on the page, and the faults expected for them in order; an
// empty list means the layout must pass.
struct PageCase {
  const char* name;
  std::vector<PdfWord> words;
  std::vector<PdfRule> rules;
  std::vector<std::string> faults;  // the start of each fault, in order
};

TEST(PdfLayout, PageRules) {
  // Boxes read left, top, right, bottom: this word spans x 10 to 60 and y 10 to 20, and faults
  // name a word by its text and top-left corner.
  const PdfWord word{{10, 10, 60, 20}, "Иванов"};
  for (const PageCase& c : {
           // Tolerances on both sides: these lines overlap by 1.4 (18.6 to 20) and pass, while the
           // printed-over row overlaps by 6 and fails. A border 0.5 inside the word's end, one
           // ending 1 below its top, or one running 1 above its bottom passes; one through x 40 or
           // y 15 fails.
           PageCase{"lines of one wrapped cell whose font boxes touch", {word, {{10, 18.6, 60, 28.6}, "Иван"}}, {}, {}},
           PageCase{"words side by side", {word, {{61, 10, 90, 20}, "Иван"}}, {}, {}},
           PageCase{"a row printed over another", {word, {{12, 14, 70, 24}, "1001"}}, {},
                    {"\"Иванов\" at (10.0, 10.0) and \"1001\" at (12.0, 14.0) are drawn over each other"}},
           PageCase{"a vertical border through a word", {word}, {{40, 0, 40, 30}},
                    {"\"Иванов\" at (10.0, 10.0) runs through a vertical border at (40.0, 0.0)"}},
           PageCase{"a vertical border beside the word's end", {word}, {{59.5, 0, 59.5, 30}}, {}},
           PageCase{"a vertical border above the word", {word}, {{40, 0, 40, 11}}, {}},
           PageCase{"a horizontal border through the descent", {word}, {{0, 19, 100, 19}}, {}},
           PageCase{"a horizontal border through the middle", {word}, {{0, 15, 100, 15}},
                    {"\"Иванов\" at (10.0, 10.0) runs through a horizontal border at (0.0, 15.0)"}},
           PageCase{"a horizontal border beside the word", {word}, {{61, 15, 100, 15}}, {}},
           PageCase{"a word past the page's right edge", {{{80, 10, 105, 20}, "руб."}}, {},
                    {"\"руб.\" at (80.0, 10.0) leaves the page"}},
           PageCase{"a word above the page", {{{10, -4, 30, 6}, "1"}}, {}, {"\"1\" at (10.0, -4.0) leaves the page"}},
       }) {
    // Names the case in each failure, since all cases share one test.
    SCOPED_TRACE(c.name);
    // The page is 100 wide and 200 high: a word ending at x 105 leaves it on the right.
    PdfLayoutPage page{100, 200, c.words, c.rules};
    EXPECT_EQ(PageLayoutFaults(page), c.faults);
  }
}

// A bordered sheet of two columns, printed by LibreOffice: a wrapped three-line cell in row 2 with a row
// below it, and beside it a cell of one line that does not wrap.
std::filesystem::path PrintedSheet(const TempDir& dir, double wrapped_row_height, const char* beside) {
  const auto xlsx = dir.Path() / "sheet.xlsx";
  lxw_workbook* book = workbook_new(xlsx.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* cell = workbook_add_format(book);
  format_set_border(cell, LXW_BORDER_THIN);
  // Wrapped and top-aligned, so a row too short for its lines lets them run into the row below.
  format_set_text_wrap(cell);
  format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
  // Without wrapping, a text wider than column B stays on one line and runs past its cell.
  lxw_format* one_line = workbook_add_format(book);
  format_set_border(one_line, LXW_BORDER_THIN);
  worksheet_set_column(sheet, 0, 1, 30, nullptr);
  worksheet_write_string(sheet, 0, 0, "Абонент, адрес", cell);
  worksheet_write_string(sheet, 0, 1, "Телефон", cell);
  // libxlsxwriter counts from zero: this is A2, three lines that need a row about 45 points high.
  worksheet_write_string(sheet, 1, 0, "Иванов Иван\nЛицевой счет: 1001\nСосновка, Лесная 2-1", cell);
  worksheet_write_string(sheet, 1, 1, beside, one_line);
  worksheet_set_row(sheet, 1, wrapped_row_height, nullptr);
  worksheet_write_string(sheet, 2, 0, "Петров Пётр\nЛицевой счет: 1002", cell);
  worksheet_set_row(sheet, 2, 30, nullptr);
  // EXPECT, not ASSERT: gtest's ASSERT macros work only in functions returning void.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  const auto pdf = dir.Path() / "sheet.pdf";
  office::LibreOffice::Shared().Convert(xlsx, pdf, office::FileFormat::Pdf);
  return pdf;
}

TEST(PdfLayout, WrappedCellsInRowsTallEnoughAreClean) {
  TempDir dir;
  EXPECT_TRUE(PdfLayoutIsClean(PrintedSheet(dir, 45, "89001001001")));
}

TEST(PdfLayout, WrappedCellsInARowOfOneLinesHeightAreFaults) {
  TempDir dir;
  const auto faults = PdfLayoutFaults(PrintedSheet(dir, 15, "89001001001"));
  ASSERT_FALSE(faults.empty());
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  // The second line of the name's cell prints over the name in the row below.
  EXPECT_NE(all.find("\"Лицевой\" at"), std::string::npos) << all;
  EXPECT_NE(all.find("\"Петров\" at"), std::string::npos) << all;
  EXPECT_NE(all.find("are drawn over each other"), std::string::npos) << all;
}

TEST(PdfLayout, TextWiderThanItsCellBesideAFilledOneIsAFault) {
  TempDir dir;
  const auto faults =
      PdfLayoutFaults(PrintedSheet(dir, 45, "Телефон и дата рождения одной строкой, длиннее ячейки в два раза и больше"));
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_NE(all.find("border"), std::string::npos) << all;
}

// A row of three narrow cells: a name between two filled ones (aligned as given) and, in the row below, a
// wrapped cell whose long word does not fit its width.
std::filesystem::path NarrowCells(const TempDir& dir, lxw_format_alignments align, double width) {
  const auto xlsx = dir.Path() / "narrow.xlsx";
  lxw_workbook* book = workbook_new(xlsx.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* aligned = workbook_add_format(book);
  format_set_align(aligned, static_cast<uint8_t>(align));
  lxw_format* wrapped = workbook_add_format(book);
  format_set_text_wrap(wrapped);
  // Columns A to C get the width passed in: 10 is too narrow for the name and for "происхождения",
  // while 30 holds both.
  worksheet_set_column(sheet, 0, 2, width, nullptr);
  // With A1 and C1 filled, the name in B1 cannot spill into them and is cut at its cell's edges.
  worksheet_write_string(sheet, 0, 0, "№", nullptr);
  worksheet_write_string(sheet, 0, 1, "Кузнецова Ксения Петровна", aligned);
  worksheet_write_string(sheet, 0, 2, "1", nullptr);
  // Row 3 is 45 points high, so B3's fault comes from its width, not its height.
  worksheet_set_row(sheet, 2, 45, nullptr);
  worksheet_write_string(sheet, 2, 1, "Страна происхождения", wrapped);
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  const auto pdf = dir.Path() / "narrow.pdf";
  office::LibreOffice::Shared().Convert(xlsx, pdf, office::FileFormat::Pdf);
  return pdf;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(PdfLayout, TextCutByTheEdgeOfItsCellIsAFault) {
  // Each of the three alignments places the name differently in its cell, and each cut must be
  // reported.
  for (auto align : {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT}) {
    SCOPED_TRACE(static_cast<int>(align));
    TempDir dir;
    const auto pdf = NarrowCells(dir, align, 10);
    const std::string faults = Joined(PdfLayoutFaults(pdf));
    EXPECT_NE(faults.find("of its cell"), std::string::npos) << faults;
    // BrokenWords gets the sheet's texts and reports those of their words that the PDF splits
    // across lines.
    const std::string broken = Joined(BrokenWords(ReadPdfLayout(pdf), {"Кузнецова Ксения Петровна", "Страна происхождения"}));
    EXPECT_NE(broken.find("\"происхождения\" is broken: "), std::string::npos) << broken;
  }
}

TEST(PdfLayout, CellsWideEnoughForTheirTextAreClean) {
  TempDir dir;
  const auto pdf = NarrowCells(dir, LXW_ALIGN_CENTER, 30);
  EXPECT_TRUE(PdfLayoutIsClean(pdf, {"№", "Кузнецова Ксения Петровна", "1", "Страна происхождения"}));
}

TEST(PdfLayout, AFileThatIsNoPdfFails) {
  TempDir dir;
  EXPECT_FALSE(PdfLayoutIsClean(dir.Path() / "none.pdf"));
  const auto text = dir.Path() / "text.pdf";
  // A text file named .pdf must fail as well.
  std::FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("no pdf", f);
  std::fclose(f);
  EXPECT_FALSE(PdfLayoutIsClean(text));
}

}  // namespace
}  // namespace tv::test
