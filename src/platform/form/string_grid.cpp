/*
 * Holds a text grid's cells, columns, selection and scroll position for the view. Cells are stored
 * column by column and grow on write. filled_ counts the non-empty cells so that ClearCells can
 * return early. The row, top row and fixed row setters clamp against row_count_ and against each
 * other, and SetRow scrolls the selection into view through TopRowShowing. PaintCell and
 * RowsInView tell the view what to draw, and Property reports the state as text.
 */
#include "platform/form/string_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/form/row_navigation.h"

namespace tv::form {
namespace {
// Returned by reference for cells that were never written, so Cells needs no stored string for
// them.
const std::string kEmpty;
}

void StringGrid::SetRowCount(int n) {
  Assign(row_count_, std::max(0, n));
  // When the row count drops below the selection, the new last row is selected; with zero rows
  // this becomes -1, meaning no selection.
  if (row_ >= row_count_) SetRow(row_count_ - 1);
}

void StringGrid::SetColCount(int n) {
  n = std::max(0, n);
  if (n == ColCount()) return;
  // Existing columns keep their names, headers and widths, while added ones take the current
  // default width.
  columns_.resize(n, GridColumn{{}, {}, default_column_width_, true});
  Changed();
}

int StringGrid::ColumnIndex(std::string_view name) const {
  for (int c = 0; c < ColCount(); ++c) {
    if (columns_[c].name == name) return c;
  }
  return -1;
}

void StringGrid::SetColumnWidth(int c, double w) { Assign(columns_.at(c).width, std::max(0.0, w)); }
void StringGrid::SetColumnHeader(int c, std::string text) { Assign(columns_.at(c).header, std::move(text)); }
void StringGrid::SetColumnVisible(int c, bool v) { Assign(columns_.at(c).visible, v); }

const std::string& StringGrid::Cells(int col, int row) const {
  // Negative or out-of-range indices read as empty instead of throwing, so cells past the counts
  // can be probed.
  if (col < 0 || row < 0 || static_cast<size_t>(col) >= cells_.size()) return kEmpty;
  const std::vector<std::string>& column = cells_[static_cast<size_t>(col)];
  return static_cast<size_t>(row) < column.size() ? column[static_cast<size_t>(row)] : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::string text) {
  if (col < 0 || row < 0) return;
  const auto c = static_cast<size_t>(col), r = static_cast<size_t>(row);
  if (text.empty()) {
    // Clearing a slot that is absent or already empty changes nothing and keeps filled_ exact, and
    // the slot's storage stays in place.
    if (c >= cells_.size() || r >= cells_[c].size() || cells_[c][r].empty()) return;
    cells_[c][r].clear();
    --filled_;
  } else {
    if (c >= cells_.size()) cells_.resize(c + 1);
    if (r >= cells_[c].size()) cells_[c].resize(r + 1);
    std::string& cell = cells_[c][r];
    // Writing the same text again returns without calling Changed.
    if (cell == text) return;
    if (cell.empty()) ++filled_;
    cell = std::move(text);
  }
  Changed();
}

void StringGrid::ClearCells() {
  if (filled_ == 0) return;
  cells_.clear();
  filled_ = 0;
  Changed();
}

void StringGrid::SetRowHeight(double h) { Assign(row_height_, std::max(1.0, h)); }

void StringGrid::SetRow(int r) {
  // With 10 rows, SetRow(15) selects 9 and SetRow(-5) selects -1, which means none.
  Assign(row_, std::clamp(r, -1, row_count_ - 1));
  if (row_ >= 0) ScrollIntoView(row_);
}

// With no columns this always gives 0.
void StringGrid::SetCol(int c) { Assign(col_, std::clamp(c, 0, std::max(0, ColCount() - 1))); }

void StringGrid::SetTopRow(int r) {
  // The top row never lies among the fixed rows: with 3 fixed rows and 10 rows, 0 gives 3 and 20
  // gives 9. The upper bound is raised to fixed_rows_ so the clamp's bounds stay ordered.
  Assign(top_row_, std::clamp(r, fixed_rows_, std::max(fixed_rows_, row_count_ - 1)));
}

void StringGrid::SetFixedRows(int n) {
  Assign(fixed_rows_, std::max(0, n));
  // Re-clamps the current top row so it stays below the new fixed rows.
  SetTopRow(top_row_);
}

int StringGrid::VisibleRowCount() const {
  // For example, a height of 200 with a header, row height 21 and 2 fixed rows gives
  // 200-21-42=137, and floor(137/21) is 6 rows; the result is never below 1.
  const double h = Height() - (header_ ? row_height_ : 0) - fixed_rows_ * row_height_;
  return std::max(1, static_cast<int>(std::floor(h / row_height_)));
}

std::vector<int> StringGrid::RowsInView() const {
  std::vector<int> rows;
  const int fixed = std::min(fixed_rows_, row_count_);
  for (int row = 0; row < fixed; ++row) rows.push_back(row);
  // Scrolling rows start at top_row_, but never inside the fixed rows.
  const int first = std::max(fixed, top_row_);
  for (int row = first; row < row_count_ && row < first + VisibleRowCount(); ++row) rows.push_back(row);
  return rows;
}

int StringGrid::WrittenRowCount() const {
  size_t rows = 0;
  for (const std::vector<std::string>& column : cells_) {
    size_t n = column.size();
    while (n > rows && column[n - 1].empty()) --n;
    rows = std::max(rows, n);
  }
  return static_cast<int>(rows);
}

// The fixed rows are always in view: selecting one scrolls nothing.
void StringGrid::ScrollIntoView(int r) {
  if (r < fixed_rows_) return;
  SetTopRow(TopRowShowing(r, top_row_, VisibleRowCount()));
}

void StringGrid::SetShowHeader(bool v) { Assign(header_, v); }
void StringGrid::SetShowScrollBars(bool v) { Assign(scroll_bars_, v); }
void StringGrid::SetShowRowLines(bool v) { Assign(row_lines_, v); }
void StringGrid::SetAlign(TextAlign a) { Assign(align_, a); }

CellPaint StringGrid::PaintCell(int col, int row) {
  CellPaint cell;
  cell.col = col;
  cell.row = row;
  cell.text = Cells(col, row);
  cell.color = FontColor();
  cell.font = GetFont();
  cell.align = align_;
  // The handler runs after the defaults are filled in, so it sees them and may overwrite any of
  // them.
  if (OnDrawCell) OnDrawCell(*this, cell);
  return cell;
}

void StringGrid::EditKey(int& key, char32_t& ch, unsigned) {
  // A page step is one row less than the scrolling rows in view, and at least 1.
  if (auto target = RowAfterKey(key, row_, row_count_, std::max(1, VisibleRowCount() - 1))) {
    SetRow(*target);
  } else if (key == vk::Left || key == vk::Right) {
    SetCol(col_ + (key == vk::Left ? -1 : 1));
  } else {
    return;
  }
  // Only keys the grid handled reach this point; they are zeroed to mark them consumed, and other
  // keys return untouched.
  key = 0;
  ch = 0;
}

void StringGrid::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  // The default width is set first so that columns created below from names or by SetColCount take
  // it.
  if (d.column_width) default_column_width_ = *d.column_width;
  if (!d.columns.empty()) {
    columns_.clear();
    for (const auto& name : d.columns) columns_.push_back(GridColumn{name, {}, default_column_width_, true});
  }
  if (d.col_count) SetColCount(*d.col_count);
  // Widths apply by position and only to columns that exist; extra entries are ignored.
  for (size_t c = 0; c < d.column_widths.size() && c < columns_.size(); ++c) columns_[c].width = d.column_widths[c];
  if (d.row_count) row_count_ = *d.row_count;
  if (d.row_height) row_height_ = *d.row_height;
  if (d.header) header_ = *d.header;
  if (d.scroll_bars) scroll_bars_ = *d.scroll_bars;
  if (d.row_lines) row_lines_ = *d.row_lines;
  if (d.align) align_ = *d.align;
}

std::optional<std::string> StringGrid::Property(std::string_view prop) const {
  if (auto i = IndexedProperty(prop, "Cells"); i && i->size() == 2) return Cells((*i)[0], (*i)[1]);
  if (auto i = IndexedProperty(prop, "ColumnWidth"); i && i->size() == 1) {
    // An index at or past the column count gives no value.
    if (i->front() >= ColCount()) return std::nullopt;
    return FormatNumber(columns_[i->front()].width);
  }
  if (auto i = IndexedProperty(prop, "Header"); i && i->size() == 1) {
    if (i->front() >= ColCount()) return std::nullopt;
    return columns_[i->front()].header;
  }
  if (prop == "RowCount") return std::to_string(row_count_);
  if (prop == "ColCount" || prop == "ColumnCount") return std::to_string(ColCount());
  if (prop == "Row" || prop == "Selected") return std::to_string(row_);
  if (prop == "Col") return std::to_string(col_);
  if (prop == "TopRow") return std::to_string(top_row_);
  if (prop == "FixedRows") return std::to_string(fixed_rows_);
  // The last row the view paints, or -1 when no rows show.
  if (prop == "LastRowInView") {
    const std::vector<int> rows = RowsInView();
    return std::to_string(rows.empty() ? -1 : rows.back());
  }
  if (prop == "RowHeight") return FormatNumber(row_height_);
  if (prop == "ShowScrollBars") return BoolText(scroll_bars_);
  return Control::Property(prop);
}

}  // namespace tv::form
