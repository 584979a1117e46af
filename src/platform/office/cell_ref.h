#pragma once
// Cell addresses: 1-based rows and columns and their "B12" / "A1:C3" spelling in workbook files.

#include <optional>
#include <string>
#include <string_view>

namespace tv::office {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellRef {
  int row = 1;
  int col = 1;
  bool operator==(const CellRef&) const = default;
};

// A rectangle of cells, first <= last in both directions.
struct RangeRef {
  CellRef first;
  CellRef last;
  int Rows() const { return last.row - first.row + 1; }
  int Columns() const { return last.col - first.col + 1; }
  bool Contains(CellRef c) const {
    return c.row >= first.row && c.row <= last.row && c.col >= first.col && c.col <= last.col;
  }
  bool Intersects(const RangeRef& o) const {
    return first.row <= o.last.row && o.first.row <= last.row && first.col <= o.last.col &&
           o.first.col <= last.col;
  }
  bool operator==(const RangeRef&) const = default;
};

// Normalised rectangle between two corners; throws OfficeError outside the sheet's limits.
RangeRef MakeRange(CellRef a, CellRef b);
void CheckCell(CellRef c);

std::string ColumnName(int col);                       // 1 -> "A", 28 -> "AB"
std::string CellName(CellRef c);                       // "B12"
std::string RangeName(const RangeRef& r);              // "A1:C3", a single cell as "A1"
std::optional<CellRef> ParseCellName(std::string_view text);     // "$B$12" accepted
std::optional<RangeRef> ParseRangeName(std::string_view text);   // "A1:C3" or "A1"

}  // namespace tv::office
