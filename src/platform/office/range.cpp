/*
 * Carries out Range's automation-style members by calling the worksheet for its cells, rows or
 * columns. Style setters fill one member of a StyleChange and hand it to the worksheet for the
 * whole reference in one call. Value setters write cell by cell. Single getters read the first
 * cell, row or column, while Texts, Values, Width and Height cover the whole rectangle.
 */
#include "platform/office/range.h"

#include "platform/office/office_error.h"
#include "platform/office/styles.h"
#include "platform/office/worksheet.h"

namespace tv::office {

// The member pointer picks which optional of StyleChange gets filled. The value is converted to
// that member's type, so an int code or a bool lands in its own field and every other member stays
// unset.
template <typename T, typename V>
Range& Range::Apply(std::optional<T> StyleChange::*member, V value) {
  StyleChange change;
  change.*member = static_cast<T>(value);
  sheet_->ApplyStyle(ref_, change);
  return *this;
}


// Only 1 draws a line, and 0 and -4142 both clear it. Any other code throws before the sheet is
// touched.
Range& BorderLines::LineStyle(int style) {
  bool on;
  if (style == 1)
    on = true;
  else if (style == 0 || style == -4142)
    on = false;
  else
    throw OfficeError("Неподдерживаемый тип линии границы: " + std::to_string(style));
  StyleChange change;
  if (index_ == 0) {
    // Index 0 sets all four edges. Indexes 1 to 4 are converted to Edge by their value, so only
    // one edge changes; any other index throws.
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) change.edges[e] = on;
  } else if (index_ >= 1 && index_ <= 4) {
    change.edges[static_cast<Edge>(index_)] = on;
  } else {
    throw OfficeError("Неверный номер границы: " + std::to_string(index_));
  }
  range_.Sheet().ApplyStyle(range_.Ref(), change);
  return range_;
}

// -4142 is stored as 0, the index that means no fill.
Range& Interior::ColorIndex(int index) { return range_.Apply(&StyleChange::color_index, index == -4142 ? 0 : index); }

Range& Font::Size(double points) { return range_.Apply(&StyleChange::font_size, points); }

Range& Font::Bold(bool on) { return range_.Apply(&StyleChange::bold, on); }

namespace {
template <typename F>
void ForEachCell(const RangeRef& r, F f) {
  for (int row = r.first.row; row <= r.last.row; ++row)
    for (int col = r.first.col; col <= r.last.col; ++col) f(CellRef{row, col});
}
}  // namespace

// The same text goes to SetEntered once for each cell, so an n-cell range makes n worksheet calls.
Range& Range::operator=(std::string_view text) {
  ForEachCell(ref_, [&](CellRef c) { sheet_->SetEntered(c, text); });
  return *this;
}

Range& Range::SetText(std::string_view text) {
  ForEachCell(ref_, [&](CellRef c) { sheet_->SetText(c, text); });
  return *this;
}

Range& Range::operator=(double number) {
  ForEachCell(ref_, [&](CellRef c) { sheet_->SetNumber(c, number); });
  return *this;
}

// Null clears the cell and text stays text. Any other value is written as the number AsNumber
// gives.
Range& Range::operator=(const tv::Value& value) {
  ForEachCell(ref_, [&](CellRef c) {
    if (value.IsNull())
      sheet_->Clear(c);
    else if (value.IsText())
      sheet_->SetText(c, value.Text());
    else
      sheet_->SetNumber(c, *value.AsNumber());
  });
  return *this;
}

Range& Range::Formula(std::string_view formula) {
  ForEachCell(ref_, [&](CellRef c) { sheet_->SetFormula(c, formula); });
  return *this;
}

// Only the first cell is read; Texts and Values read the whole rectangle.
std::string Range::Text() const { return sheet_->Text(ref_.first); }
tv::Value Range::Value() const { return sheet_->Value(ref_.first); }

std::vector<std::vector<std::string>> Range::Texts() const {
  // Rows are created up front and filled column by column, so table[r][c] is the cell r rows below
  // and c columns right of the first cell.
  std::vector<std::vector<std::string>> table(static_cast<size_t>(ref_.Rows()));
  for (int r = 0; r < ref_.Rows(); ++r)
    for (int c = 0; c < ref_.Columns(); ++c) table[static_cast<size_t>(r)].push_back(sheet_->Text({ref_.first.row + r, ref_.first.col + c}));
  return table;
}

std::vector<std::vector<tv::Value>> Range::Values() const {
  std::vector<std::vector<tv::Value>> table(static_cast<size_t>(ref_.Rows()));
  for (int r = 0; r < ref_.Rows(); ++r)
    for (int c = 0; c < ref_.Columns(); ++c) table[static_cast<size_t>(r)].push_back(sheet_->Value({ref_.first.row + r, ref_.first.col + c}));
  return table;
}

Range& Range::Value(const std::vector<std::vector<tv::Value>>& table) {
  // A 3x3 table written into a 2x2 range writes only its top-left 2x2. A table row holding one
  // value writes one cell, and the rest of that row keeps its contents.
  size_t rows = std::min(table.size(), static_cast<size_t>(ref_.Rows()));
  for (size_t r = 0; r < rows; ++r) {
    size_t cols = std::min(table[r].size(), static_cast<size_t>(ref_.Columns()));
    for (size_t c = 0; c < cols; ++c) {
      // Each value goes through a one-cell Range so the null, text and number rules of the Value
      // assignment apply here too. The assignment writes the cell, because Range assignment never
      // rebinds.
      Range cell = sheet_->Cells(ref_.first.row + static_cast<int>(r), ref_.first.col + static_cast<int>(c));
      cell = table[r][c];
    }
  }
  return *this;
}

Range& Range::MergeCells(bool merge) {
  if (merge)
    sheet_->Merge(ref_);
  else
    sheet_->Unmerge(ref_);
  return *this;
}

// Reports only whether the first cell is merged, not the whole range.
bool Range::MergeCells() const { return sheet_->Merged(ref_.first); }

Range& Range::NumberFormat(std::string_view code) { return Apply(&StyleChange::number_format, std::string(code)); }

Range& Range::WrapText(bool wrap) { return Apply(&StyleChange::wrap, wrap); }
Range& Range::HorizontalAlignment(int code) { return Apply(&StyleChange::horizontal, code); }
Range& Range::VerticalAlignment(int code) { return Apply(&StyleChange::vertical, code); }

// Each row of the range gets the same height through its own call.
Range& Range::RowHeight(double points) {
  for (int row = ref_.first.row; row <= ref_.last.row; ++row) sheet_->SetRowHeight(row, points);
  return *this;
}

double Range::RowHeight() const { return sheet_->RowHeight(ref_.first.row); }

Range& Range::ColumnWidth(double chars) {
  for (int col = ref_.first.col; col <= ref_.last.col; ++col) sheet_->SetColumnWidth(col, chars);
  return *this;
}

double Range::ColumnWidth() const { return sheet_->ColumnWidth(ref_.first.col); }

// Spans column 1 to kMaxColumns, which is exactly the span AutoFit accepts.
Range Range::EntireRow() const { return Range(*sheet_, {{ref_.first.row, 1}, {ref_.last.row, kMaxColumns}}); }

Range& Range::AutoFit() {
  // Only whole rows pass this check, for example from EntireRow; a range such as A1:C1 throws.
  if (ref_.first.col != 1 || ref_.last.col != kMaxColumns)
    throw OfficeError("Автоподбор высоты применяется к целым строкам (EntireRow)");
  for (int row = ref_.first.row; row <= ref_.last.row; ++row) sheet_->AutoFitRow(row);
  return *this;
}

// Adds the column widths in points, not the character widths that ColumnWidth uses. Height adds
// the row heights the same way.
double Range::Width() const {
  double points = 0;
  for (int col = ref_.first.col; col <= ref_.last.col; ++col) points += sheet_->ColumnWidthPoints(col);
  return points;
}

double Range::Height() const {
  double points = 0;
  for (int row = ref_.first.row; row <= ref_.last.row; ++row) points += sheet_->RowHeight(row);
  return points;
}

}  // namespace tv::office
