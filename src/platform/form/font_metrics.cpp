/*
 * Measures and wraps text from per-face advance tables. The included width list is folded once
 * into four maps (sans or serif, regular or bold). TextWidth sums advances given at 100 px and
 * scales them to the font's pixel size. WrapLines splits the text at line breaks and fills each
 * paragraph word by word, measuring each candidate line with TextWidth.
 */
#include "platform/form/font_metrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/text/text.h"

namespace tv::form {
namespace {

struct Advance {
  char32_t ch;
  double width;  // at 100 px
};

struct FaceTable {
  const char* face;
  int bold;
  std::vector<Advance> advances;
};

const std::vector<FaceTable>& Tables() {
  static const std::vector<FaceTable> tables = {
#include "platform/form/font_widths.inc"
  };
  return tables;
}

using WidthMap = std::unordered_map<char32_t, double>;

// Built on first use and shared after that. Any face name other than "serif" fills the sans slots,
// and a later entry for the same character replaces an earlier one.
const WidthMap& Widths(bool serif, bool bold) {
  static const auto maps = [] {
    std::vector<WidthMap> out(4);
    for (const FaceTable& t : Tables()) {
      WidthMap& m = out[(std::string(t.face) == "serif" ? 2 : 0) + (t.bold != 0 ? 1 : 0)];
      for (const Advance& a : t.advances) m[a.ch] = a.width;
    }
    return out;
  }();
  // The slot is 2 for serif plus 1 for bold, so a bold serif font reads map 3.
  return maps[(serif ? 2 : 0) + (bold ? 1 : 0)];
}

}  // namespace

int DefaultFontPx(Kind kind) {
  switch (kind) {
    case Kind::Memo:
    case Kind::StringGrid:
    case Kind::ListBox:
      return 14;
    default:
      return 15;
  }
}

int FontPx(const Font& font, int default_px) {
  // Sizes round half up, so 14.5 becomes 15; a size of 0 or below takes default_px.
  return font.size > 0 ? static_cast<int>(font.size + 0.5) : default_px;
}

bool IsSerif(const Font& font) {
  std::string family = font.family;
  std::transform(family.begin(), family.end(), family.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool serif = family.find("times") != std::string::npos || family.find("serif") != std::string::npos;
  // So "Times New Roman" is serif, while "sans-serif" is not, though it names serif.
  return serif && family.find("sans") == std::string::npos;
}

double TextWidth(std::string_view utf8, const Font& font, int default_px, double letter_spacing) {
  const WidthMap& widths = Widths(IsSerif(font), font.bold);
  // A character the table lacks is taken as wide as a capital Cyrillic Ж, the widest of the alphabet.
  const double fallback = widths.at(U'Ж');
  double sum = 0;
  double spacing = 0;
  for (char32_t ch : text::Decode(utf8)) {
    auto it = widths.find(ch);
    sum += it != widths.end() ? it->second : fallback;
    spacing += letter_spacing;
  }
  // A sum of 250 at 15 px gives 37.5, plus letter_spacing once for every character, the last one
  // included.
  return sum * FontPx(font, default_px) / 100 + spacing;
}

double TextWidth(const Control& control, std::string_view utf8) {
  return TextWidth(utf8, control.GetFont(), DefaultFontPx(control.GetKind()));
}

namespace {

// One line of a paragraph: its words in turn, each with the blanks after it.
void WrapParagraph(std::u32string_view paragraph, const Font& font, int px, double width, std::vector<std::string>& out) {
  const auto fits = [&](std::u32string_view text) { return TextWidth(text::Encode(text), font, px) <= width; };
  const auto visible = [](std::u32string_view text) {
    const size_t end = text.find_last_not_of(U' ');
    return end == std::u32string_view::npos ? std::u32string_view() : text.substr(0, end + 1);
  };
  std::u32string line;
  size_t at = 0;
  // Each word is a run of non-blanks together with the blanks after it, so joining words keeps the
  // original spacing.
  while (at < paragraph.size()) {
    size_t end = paragraph.find(U' ', at);
    end = end == std::u32string_view::npos ? paragraph.size() : paragraph.find_first_not_of(U' ', end);
    if (end == std::u32string_view::npos) end = paragraph.size();
    std::u32string_view word = paragraph.substr(at, end - at);
    at = end;
    // Trailing blanks are not measured, so a word fits when its visible part does, even if its
    // blanks run past the width.
    if (fits(visible(line + std::u32string(word)))) {
      line += word;
      continue;
    }
    // An empty line is not emitted, so an over-wide first word leaves no blank line before it.
    if (!line.empty()) out.push_back(text::Encode(std::exchange(line, std::u32string())));
    // A word wider than a whole line is broken where the width ends, one character at least a line.
    while (!fits(visible(word))) {
      size_t n = 1;
      while (n < word.size() && fits(word.substr(0, n + 1))) ++n;
      out.push_back(text::Encode(word.substr(0, n)));
      word.remove_prefix(n);
    }
    line = word;
  }
  // An empty paragraph still yields one empty line.
  out.push_back(text::Encode(line));
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view utf8, const Font& font, int default_px, double width) {
  std::vector<std::string> out;
  const std::u32string text = text::Decode(utf8);
  const int px = FontPx(font, default_px);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string::npos) end = text.size();
    WrapParagraph(std::u32string_view(text).substr(start, end - start), font, px, width, out);
    // CR LF counts as one break, and a lone CR or LF counts as one too. Because the loop runs
    // while start is at most the size, a text ending in a break gets a final empty line, and an
    // empty text gets one empty line.
    if (end < text.size() && text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ++end;
    start = end + 1;
  }
  return out;
}

std::vector<std::string> WrapLines(const Control& control, std::string_view utf8, double width) {
  return WrapLines(utf8, control.GetFont(), DefaultFontPx(control.GetKind()), width);
}

}  // namespace tv::form
