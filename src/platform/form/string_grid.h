#pragma once
// A grid of text cells: named columns with widths and headings, a row count, a row height, the selected
// row and column, the first row in view, scroll bars and row lines. Cells outside the row and column
// counts may be written and read (they are kept, but not painted).
//
// Fixed rows: the first FixedRows rows (a heading row kept as cells) stay in view at the top while the
// rows under them scroll; TopRow is then the first scrolling row in view.
//
// Owner drawing: OnDrawCell receives what the grid would paint for one cell and may change its text,
// colour, font, alignment and tint (the grids' DrawColumnCell handlers). The view asks PaintCell for every
// cell it paints.
//
// Own editing: Up, Down, PageUp, PageDown, Home, End move the selected row; Left and Right the selected
// column; all consumed.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/form/control.h"

namespace tv::form {

struct GridColumn {
  std::string name;    // StringColumn1, ...
  std::string header;  // heading text
  double width = 64;
  bool visible = true;
};

struct CellPaint {
  int col = 0;
  int row = 0;
  std::string text;
  Color color = colors::None;  // text colour; None: the grid's font colour
  Font font;
  TextAlign align = TextAlign::Leading;
  Color fill = colors::None;  // tint under the text; None: no tint
  double fill_opacity = 1;
};

class StringGrid;
using CellDrawHandler = std::function<void(StringGrid& grid, CellPaint& cell)>;

class StringGrid : public Control {
 public:
  explicit StringGrid(std::string name) : Control(std::move(name), Kind::StringGrid) {}

  int RowCount() const { return row_count_; }
  void SetRowCount(int n);
  int ColCount() const { return static_cast<int>(columns_.size()); }
  void SetColCount(int n);  // new columns are unnamed with the default width
  const GridColumn& Column(int c) const { return columns_.at(c); }
  const std::vector<GridColumn>& Columns() const { return columns_; }
  int ColumnIndex(std::string_view name) const;  // -1 when absent
  void SetColumnWidth(int c, double w);
  void SetColumnHeader(int c, std::string text);
  void SetColumnVisible(int c, bool v);

  const std::string& Cells(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  void ClearCells();

  double RowHeight() const { return row_height_; }
  void SetRowHeight(double h);
  double DefaultColumnWidth() const { return default_column_width_; }

  // Selection and scrolling. SetRow selects a row (-1: none) and scrolls it into view.
  int Row() const { return row_; }
  void SetRow(int r);
  int Col() const { return col_; }
  void SetCol(int c);
  int TopRow() const { return top_row_; }
  void SetTopRow(int r);
  void ScrollIntoView(int r);
  // Scrolling rows that fit whole in the height (below the heading row and the fixed rows).
  int VisibleRowCount() const;
  // The rows the view paints, top to bottom: the fixed rows, then the scrolling rows from TopRow, whole
  // rows only.
  std::vector<int> RowsInView() const;
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int n);
  // One past the last row that holds text in any cell (0 for an empty grid): where the written rows end
  // in a grid whose row count is set larger.
  int WrittenRowCount() const;

  bool ShowHeader() const { return header_; }
  void SetShowHeader(bool v);
  bool ShowScrollBars() const { return scroll_bars_; }
  void SetShowScrollBars(bool v);
  bool ShowRowLines() const { return row_lines_; }
  void SetShowRowLines(bool v);
  TextAlign Align() const { return align_; }  // the grid's own text alignment
  void SetAlign(TextAlign a);

  CellDrawHandler OnDrawCell;
  // What the view paints for a cell: the grid's own drawing, then OnDrawCell.
  CellPaint PaintCell(int col, int row);

  void EditKey(int& key, char32_t& ch, unsigned shift) override;
  void ApplyDesign(const Design& d) override;
  // Cells[c,r], RowCount, ColCount, Row, Col, TopRow, FixedRows, LastRowInView, RowHeight, ColumnWidth[c].
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Row"; }

 private:
  std::vector<GridColumn> columns_;
  // [col][row]: a list of a month's accounts fills hundreds of thousands of cells, each a slot in its
  // column instead of a node of a tree. Cells past a column's end are empty.
  std::vector<std::vector<std::string>> cells_;
  size_t filled_ = 0;  // cells that are not empty
  int row_count_ = 0;
  double row_height_ = 21;
  double default_column_width_ = 64;
  int row_ = -1;
  int col_ = 0;
  int top_row_ = 0;
  int fixed_rows_ = 0;
  bool header_ = true;
  bool scroll_bars_ = true;
  bool row_lines_ = false;
  TextAlign align_ = TextAlign::Leading;
};

}  // namespace tv::form
