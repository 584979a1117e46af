#include "platform/office/text_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace tv::office {
namespace {

// Letter widths in ems of the forms' sans-serif font, rounded up: capitals and the wide small letters
// (ж, ш, щ, м, ы, ю, w, m) are wider than the rest.
constexpr double kNarrow = 0.28, kDigit = 0.56, kSmall = 0.54, kWideSmall = 0.76, kCapital = 0.7, kWideCapital = 0.9;
// The cell's inner margins on both sides, and the line gap: points.
constexpr double kPadding = 5;
constexpr double kLineShare = 1.2;
constexpr double kRowMargin = 3;
// What is left of the other rows of a block that its first row took over.
constexpr double kThinRow = 2;
constexpr double kBoldShare = 1.1;
constexpr double kPointsPerPixel = 0.75, kCharPixels = 7, kColumnPixels = 5;

double LetterWidth(char32_t c) {
  static const std::u32string wide_small = U"жшщмыюфwm", wide_capital = U"ЖШЩМЫЮФДWM@";
  static const std::u32string narrow = U" .,:;!|'()[]-«»\"/ilIjtfr1";
  if (narrow.find(c) != std::u32string::npos) return kNarrow;
  if (wide_small.find(c) != std::u32string::npos) return kWideSmall;
  if (wide_capital.find(c) != std::u32string::npos) return kWideCapital;
  if (c >= U'0' && c <= U'9') return kDigit;
  if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я') || c == U'Ё' || c == U'№') return kCapital;
  return kSmall;
}

double WordWidth(const std::u32string& word, double font) {
  double ems = 0;
  for (char32_t c : word) ems += LetterWidth(c);
  return ems * font;
}

// Whether the printer, wrapping `text` by itself, may break a line inside one of its words: after a
// hyphen, a dash or a slash in it ("Верхне-Александровское"), or anywhere in a word wider than the line.
bool SplitByThePrinter(std::string_view text, double width, double font) {
  static const std::u32string breaks = U"-/\u2010\u2013\u2014";
  const double room = std::max(width - kPadding, font);
  std::u32string word;
  for (char32_t c : text::Decode(text) + U' ') {
    if (c != U' ' && c != U'\n') {
      word += c;
      continue;
    }
    if (word.find_first_of(breaks) != std::u32string::npos || WordWidth(word, font) > room) return true;
    word.clear();
  }
  return false;
}

}  // namespace

std::string BrokenBetweenWords(std::string_view text, double width, double font) {
  const double room = std::max(width - kPadding, font);
  const double blank = kNarrow * font;
  std::u32string out;
  double used = 0;
  std::u32string blanks;  // those before the next word: kept inside a line, a line feed where it breaks
  auto place = [&](const std::u32string& word) {
    if (word.empty()) return;
    const double w = WordWidth(word, font);
    const double gap = static_cast<double>(blanks.size()) * blank;
    if (used > 0 && used + gap + w <= room) {
      out += blanks + word;
      used += gap + w;
      blanks.clear();
      return;
    }
    if (used > 0) {
      out += U'\n';
      used = 0;
    } else {
      out += blanks;  // the blanks a line starts with
      used = gap;
    }
    blanks.clear();
    // A word wider than the line is broken across lines of its own, between letters.
    for (char32_t c : word) {
      const double letter = LetterWidth(c) * font;
      if (used > 0 && used + letter > room) {
        out += U'\n';
        used = 0;
      }
      out += c;
      used += letter;
    }
  };
  std::u32string word;
  for (char32_t c : text::Decode(text)) {
    if (c != U' ' && c != U'\n') {
      word += c;
      continue;
    }
    place(word);
    word.clear();
    if (c == U' ') {
      blanks += c;
    } else {
      out += blanks + U'\n';
      blanks.clear();
      used = 0;
    }
  }
  place(word);
  return text::Encode(out + blanks);
}

int WrappedLines(std::string_view text, double width, double font) {
  const std::string broken = BrokenBetweenWords(text, width, font);
  return 1 + static_cast<int>(std::count(broken.begin(), broken.end(), '\n'));
}

double WidestWord(std::string_view text, double font, bool bold) {
  double widest = 0;
  std::u32string word;
  for (char32_t c : text::Decode(text) + U' ') {
    if (c != U' ' && c != U'\n') {
      word += c;
      continue;
    }
    widest = std::max(widest, WordWidth(word, font));
    word.clear();
  }
  return widest * (bold ? kBoldShare : 1.0);
}

double ColumnCharsFor(double points) {
  // A column of w characters is w * 7 + 5 pixels wide at 96 pixels per inch.
  return std::ceil(((points + kPadding) / kPointsPerPixel - kColumnPixels) / kCharPixels);
}

double LinesHeight(int lines, double font) { return std::ceil(lines * font * kLineShare + kRowMargin); }

void FitBlock(Worksheet& sheet, Range block, double font) {
  const std::string content = sheet.Cells(block.Row(), block.Column()).Text();
  const int first = block.Row(), last = block.Row() + block.RowsCount() - 1;
  double have = 0;
  for (int r = first; r <= last; ++r) have += sheet.RowHeight(r);
  const double needed = LinesHeight(WrappedLines(content, block.Width(), font), font);
  if (have >= needed) {
    block.WrapText(true);
    block.VerticalAlignment(1);
    return;
  }
  // A block over several rows is merged again over its first row only, which takes the whole height: a
  // page breaks between rows, and a merged cell split by a page break loses the lines at the break.
  Range line = sheet.Range(first, block.Column(), first, block.Column() + block.ColumnsCount() - 1);
  if (last > first) {
    block.MergeCells(false);
    line.MergeCells(true);
    for (int r = first + 1; r <= last; ++r) {
      have -= sheet.RowHeight(r);
      sheet.SetRowHeight(r, kThinRow);
    }
  }
  line.WrapText(true);
  line.VerticalAlignment(1);
  sheet.SetRowHeight(first, needed);
}

void FitWrappedText(Worksheet& sheet, Range block, double font) {
  Range cell = sheet.Cells(block.Row(), block.Column());
  if (cell.Value().IsText()) {
    const std::string text = cell.Text();
    if (SplitByThePrinter(text, block.Width(), font)) {
      const std::string broken = BrokenBetweenWords(text, block.Width(), font);
      if (broken != text) cell.SetText(broken);
    }
  }
  FitBlock(sheet, block, font);
}

}  // namespace tv::office
