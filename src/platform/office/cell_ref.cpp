/*
 * Converts between 1-based cell coordinates and their A1 spelling, checking both against the sheet
 * limits. Parsing returns nothing on bad text, while MakeRange and CheckCell throw OfficeError.
 */
#include "platform/office/cell_ref.h"

#include <algorithm>

#include "platform/office/office_error.h"

namespace tv::office {

void CheckCell(CellRef c) {
  if (c.row < 1 || c.row > kMaxRows || c.col < 1 || c.col > kMaxColumns)
    throw OfficeError("Ячейка вне листа: строка " + std::to_string(c.row) + ", столбец " +
                      std::to_string(c.col));
}

RangeRef MakeRange(CellRef a, CellRef b) {
  CheckCell(a);
  CheckCell(b);
  // Example: corners (5,3) and (2,7) give first (2,3) and last (5,7).
  return {{std::min(a.row, b.row), std::min(a.col, b.col)}, {std::max(a.row, b.row), std::max(a.col, b.col)}};
}

std::string ColumnName(int col) {
  std::string name;
  // Bijective base 26, built from the right: 28 gives 'B' (27 mod 26 = 1), then col 1 gives 'A',
  // so the result is "AB". Zero or less gives an empty name.
  for (; col > 0; col = (col - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (col - 1) % 26));
  return name;
}

std::string CellName(CellRef c) { return ColumnName(c.col) + std::to_string(c.row); }

std::string RangeName(const RangeRef& r) {
  if (r.first == r.last) return CellName(r.first);
  return CellName(r.first) + ":" + CellName(r.last);
}

std::optional<CellRef> ParseCellName(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  long col = 0;
  size_t letters = 0;
  // Only uppercase letters are read. The limit is checked after each letter, so a long run of
  // letters cannot overflow col.
  for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z'; ++i, ++letters) {
    col = col * 26 + (text[i] - 'A' + 1);
    if (col > kMaxColumns) return std::nullopt;
  }
  if (letters == 0) return std::nullopt;
  if (i < text.size() && text[i] == '$') ++i;
  long row = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    row = row * 10 + (text[i] - '0');
    if (row > kMaxRows) return std::nullopt;
  }
  // Rejects a missing row, trailing characters and row 0, for example "A", "A1x" and "A0".
  if (digits == 0 || i != text.size() || row < 1) return std::nullopt;
  return CellRef{static_cast<int>(row), static_cast<int>(col)};
}

std::optional<RangeRef> ParseRangeName(std::string_view text) {
  size_t colon = text.find(':');
  auto a = ParseCellName(text.substr(0, colon));
  if (!a) return std::nullopt;
  if (colon == std::string_view::npos) return RangeRef{*a, *a};
  auto b = ParseCellName(text.substr(colon + 1));
  if (!b) return std::nullopt;
  return MakeRange(*a, *b);
}

}  // namespace tv::office
