#include "platform/form/font_metrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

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

const WidthMap& Widths(bool serif, bool bold) {
  static const auto maps = [] {
    std::vector<WidthMap> out(4);
    for (const FaceTable& t : Tables()) {
      WidthMap& m = out[(std::string(t.face) == "serif" ? 2 : 0) + (t.bold != 0 ? 1 : 0)];
      for (const Advance& a : t.advances) m[a.ch] = a.width;
    }
    return out;
  }();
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
  return font.size > 0 ? static_cast<int>(font.size + 0.5) : default_px;
}

bool IsSerif(const Font& font) {
  std::string family = font.family;
  std::transform(family.begin(), family.end(), family.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool serif = family.find("times") != std::string::npos || family.find("serif") != std::string::npos;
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
  return sum * FontPx(font, default_px) / 100 + spacing;
}

double TextWidth(const Control& control, std::string_view utf8) {
  return TextWidth(utf8, control.GetFont(), DefaultFontPx(control.GetKind()));
}

}  // namespace tv::form
