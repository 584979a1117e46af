#include "view/key_codes.h"

#include <QList>

#include <array>
#include <utility>

namespace tv::view {
namespace {

constexpr int kOemSemicolon = 186, kOemPlus = 187, kOemComma = 188, kOemMinus = 189, kOemPeriod = 190,
              kOemSlash = 191, kOemTilde = 192, kOemOpenBracket = 219, kOemBackslash = 220,
              kOemCloseBracket = 221, kOemQuote = 222;

constexpr std::array<std::pair<int, int>, 38> kNamedKeys{{
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Escape, 27},     {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},         {Qt::Key_Right, 39},      {Qt::Key_Down, 40},       {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},        {Qt::Key_Home, 36},       {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},     {Qt::Key_Delete, 46},     {Qt::Key_Insert, 45},
    {Qt::Key_Space, 32},      {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},
    {Qt::Key_Comma, kOemComma}, {Qt::Key_Period, kOemPeriod}, {Qt::Key_Minus, kOemMinus},
    {Qt::Key_Equal, kOemPlus}, {Qt::Key_Plus, kOemPlus}, {Qt::Key_Semicolon, kOemSemicolon},
    {Qt::Key_Colon, kOemSemicolon}, {Qt::Key_Slash, kOemSlash}, {Qt::Key_Question, kOemSlash},
    {Qt::Key_Apostrophe, kOemQuote}, {Qt::Key_QuoteDbl, kOemQuote}, {Qt::Key_QuoteLeft, kOemTilde},
    {Qt::Key_BracketLeft, kOemOpenBracket}, {Qt::Key_BracketRight, kOemCloseBracket},
    {Qt::Key_Backslash, kOemBackslash}, {Qt::Key_Less, kOemComma}, {Qt::Key_Greater, kOemPeriod},
    {Qt::Key_Underscore, kOemMinus},
}};

// The Russian layout over the Latin keys: "йцукен..." in the order of "qwerty...", plus the punctuation keys.
constexpr std::array<std::pair<char16_t, int>, 33> kRussianLayout{{
    {u'й', 'Q'}, {u'ц', 'W'}, {u'у', 'E'}, {u'к', 'R'}, {u'е', 'T'}, {u'н', 'Y'}, {u'г', 'U'},
    {u'ш', 'I'}, {u'щ', 'O'}, {u'з', 'P'}, {u'х', kOemOpenBracket}, {u'ъ', kOemCloseBracket},
    {u'ф', 'A'}, {u'ы', 'S'}, {u'в', 'D'}, {u'а', 'F'}, {u'п', 'G'}, {u'р', 'H'}, {u'о', 'J'},
    {u'л', 'K'}, {u'д', 'L'}, {u'ж', kOemSemicolon}, {u'э', kOemQuote}, {u'я', 'Z'}, {u'ч', 'X'},
    {u'с', 'C'}, {u'м', 'V'}, {u'и', 'B'}, {u'т', 'N'}, {u'ь', 'M'}, {u'б', kOemComma},
    {u'ю', kOemPeriod}, {u'ё', kOemTilde},
}};

int CodeOfCyrillic(char32_t c) {
  const QString lower = QString::fromUcs4(&c, 1).toLower();
  if (lower.size() != 1) return 0;
  for (const auto& [letter, code] : kRussianLayout) {
    if (lower.front() == QChar(letter)) return code;
  }
  return 0;
}

char32_t PrintableOf(const QString& text) {
  const auto chars = text.toUcs4();
  if (chars.size() != 1) return 0;
  const char32_t c = chars.front();
  return (c < 0x20 || c == 0x7F) ? 0 : c;
}

}  // namespace

ModelKey ToModelKey(int qt_key, const QString& text) {
  ModelKey key;
  key.ch = PrintableOf(text);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
    key.code = 112 + (qt_key - Qt::Key_F1);
  } else if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    key.code = qt_key;  // Qt and the virtual keys share the ASCII codes of letters and digits
  } else {
    for (const auto& [qt, code] : kNamedKeys) {
      if (qt == qt_key) key.code = code;
    }
    if (key.code == 0 && key.ch != 0) key.code = CodeOfCyrillic(key.ch);
  }
  return key;
}

}  // namespace tv::view
