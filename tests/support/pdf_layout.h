#pragma once
// Whether a printed PDF is laid out so that a person can read it: no two words drawn over each other, no
// word cut by a ruled cell border (its text left its cell), no word cut by the edge of its cell (a text
// wider than its cell beside a filled one: its letters are clipped or left out), no word beyond the page.
// Poppler's tools read it: pdftotext -bbox-layout gives each word's box as the text says it, pdftocairo
// -svg what is drawn: the stroked rules of the borders (the cell grid of a spreadsheet document) and each
// letter with the clip it is drawn through.
//
// How a test uses it, on any PDF it has in hand (a CUPS queue's output, a document converted to PDF):
//
//   #include "support/pdf_layout.h"
//   EXPECT_TRUE(tv::test::PdfLayoutIsClean(cups.Output()));
//   EXPECT_TRUE(tv::test::PdfLayoutIsClean(pdf, SheetTexts(sheet)));  // and every cell's text is printed
//
// LibreOffice leaves out the lines of a wrapped cell that its row is too short for: give the texts the
// document must show (SheetTexts below reads them from a worksheet) to catch that too, and a word that a
// narrow cell breaks inside ("происхожден" over "ия").
//
// A failure lists each fault with its page and words. The tolerances let ordinary typesetting pass:
// the lines of one wrapped cell whose font boxes touch (a header cell "Телефон, дата\nрождения" in a row
// tall enough for it), a border drawn through a letter's descent or ascent space. Two data rows whose
// lines print over each other, or a wrapped cell in a row of one line's height (its further lines run
// through the border below), fail.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tv::test {

struct PdfBox {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // points, from the page's top left corner
  double Width() const { return x_max - x_min; }
  double Height() const { return y_max - y_min; }
};

struct PdfWord {
  PdfBox box;
  std::string text;
};

// A straight stroked rule: a cell border, an underline, a frame.
struct PdfRule {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Vertical() const { return x1 == x2; }
};

// One letter as drawn: its ink box, from its origin on the base line, and whether the clip it is drawn
// through (the edge of its cell) cuts part of it away.
struct PdfGlyph {
  double x = 0, y = 0;  // the origin
  PdfBox ink;
  bool cut = false;
};

struct PdfLayoutPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
  std::vector<PdfRule> rules;    // horizontal and vertical ones only
  std::vector<PdfGlyph> glyphs;  // in the order of their base lines; none: words not compared with them
};

// Every page of the file with its words and rules; throws std::runtime_error when poppler cannot read it.
std::vector<PdfLayoutPage> ReadPdfLayout(const std::filesystem::path& pdf);

// The faults of one page, each a line naming the words concerned; none for a clean page.
std::vector<std::string> PageLayoutFaults(const PdfLayoutPage& page);

// The faults of every page, each prefixed with its page number ("page 2: ...").
std::vector<std::string> PdfLayoutFaults(const std::filesystem::path& pdf);

// The texts (each a cell's text, say) whose words are not all on the pages: a line cut off by the bottom
// of its cell is not drawn at all, so only its absence tells it. Words are counted, not placed: a word
// that two texts share must be printed twice.
std::vector<std::string> MissingTexts(const std::vector<PdfLayoutPage>& pages, const std::vector<std::string>& texts);

// The words of the texts that a narrow cell broke inside: one printed word ends a line and the next one,
// at the start of a lower line, is the word's rest ("\"происхождения\" is broken: происхожден/ия").
std::vector<std::string> BrokenWords(const std::vector<PdfLayoutPage>& pages, const std::vector<std::string>& texts);

// For EXPECT_TRUE / ASSERT_TRUE: success, or a failure that lists the faults and the missing texts (a
// file that cannot be read fails too).
::testing::AssertionResult PdfLayoutIsClean(const std::filesystem::path& pdf, const std::vector<std::string>& texts = {});

// Every line of every non-empty cell in a worksheet's used range (a tv::office::Worksheet: a template, so
// that this library needs no spreadsheet engine of its own).
template <typename Worksheet>
std::vector<std::string> SheetTexts(Worksheet& sheet) {
  std::vector<std::string> texts;
  auto used = sheet.UsedRange();
  for (int r = used.Row(); r < used.Row() + used.RowsCount(); ++r)
    for (int c = used.Column(); c < used.Column() + used.ColumnsCount(); ++c) {
      const std::string text = sheet.Cells(r, c).Text();
      for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (text.find_first_not_of(' ', start) < end) texts.push_back(text.substr(start, end - start));
        start = end + 1;
      }
    }
  return texts;
}

}  // namespace tv::test
