#pragma once
// One worksheet of a workbook. The sheet's XML stays the model: cells, rows and columns are edited in
// place, so that whatever the engine does not know (validations, conditional formats, drawings, page
// setup) is written back as it came.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/cell_ref.h"
#include "platform/office/merge_index.h"
#include "platform/office/range.h"
#include "platform/value/value.h"

namespace tv::office {

class Workbook;
struct StyleChange;
class StyleApplier;

class Worksheet {
 public:
  Worksheet(Workbook& book, std::string name, std::string part, int position, std::string_view xml);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::string& Name() const { return name_; }

  // As the automation members read: sheet.Cells(5, 2) = "text"; sheet.Range(a, b).MergeCells(true).
  office::Range Cells(int row, int col);
  office::Range Range(int row1, int col1, int row2, int col2);
  office::Range Range(const office::Range& first, const office::Range& last);
  office::Range Range(std::string_view address);  // "A1:C3"
  // The rectangle from the first to the last cell that holds a value or a format (A1 on an empty sheet).
  office::Range UsedRange();

  // Rows repeated at the top of every printed page, "$4:$5"; an empty text removes them.
  void PrintTitleRows(std::string_view rows);
  std::string PrintTitleRows() const;

  // Cell level, for Range.
  std::string Text(CellRef c) const;
  // The texts of a row's cells up to column last_col, indexed by column number (empty where no cell is):
  // a whole row read with one look for the row instead of one per cell.
  std::vector<std::string> RowTexts(int row, int last_col) const;
  // What a cell holds as text, for a program that reads the sheet: a number by its value whole rather than as
  // its format shows it (NumberValueText), anything else as Text gives it.
  std::string ValueText(CellRef c) const;
  std::vector<std::string> RowValueTexts(int row, int last_col) const;
  // The rows from `first` on that hold a cell (a value or a format), in order: a walk over what the sheet
  // holds below a row, however far down its last cell lies.
  std::vector<int> RowsWithCells(int first) const;
  tv::Value Value(CellRef c) const;
  std::string Formula(CellRef c) const;
  // Stores the text as it stands, whatever it reads as: identifiers.
  void SetText(CellRef c, std::string_view text);
  // Stores a text as a spreadsheet program takes it typed in: a number or date in the workstation's format
  // becomes that number with a format that shows it as written (entered_text.h); other texts stay texts,
  // and so does anything written into a cell formatted as text ("@").
  void SetEntered(CellRef c, std::string_view text);
  void SetNumber(CellRef c, double number);
  void SetFormula(CellRef c, std::string_view formula);
  void Clear(CellRef c);
  int StyleOf(CellRef c) const;
  void ApplyStyle(const RangeRef& r, const StyleChange& change);

  void Merge(const RangeRef& r);
  void Unmerge(const RangeRef& r);
  const std::vector<RangeRef>& MergedAreas() const { return merges_.All(); }
  bool Merged(CellRef c) const { return merges_.Covers(c); }

  double RowHeight(int row) const;  // points
  void SetRowHeight(int row, double points);
  void AutoFitRow(int row);
  double ColumnWidth(int col) const;  // characters of the standard font, as the application counts them
  void SetColumnWidth(int col, double chars);
  double ColumnWidthPoints(int col) const;

  // Rows first..last copied whole (heights, formats, values, merged areas within them) to the rows from
  // `to` on, which must lie below them; what those rows held is replaced.
  void CopyRows(int first, int last, int to);
  // A manual page break after `row`: the next row starts a new page.
  void AddRowBreak(int row);

  bool Modified() const { return modified_; }
  std::string Save();
  const std::string& Part() const { return part_; }

 private:
  // A row's cells by column, in column order: cells are mostly written left to right, so a new one
  // lands at the end.
  using RowCells = std::vector<std::pair<int, pugi::xml_node>>;
  struct RowSlot {
    pugi::xml_node node;
    RowCells cells;
  };
  // The <col> spans of the sheet, read once and read again after a span is split.
  struct ColumnSpan {
    int min, max;
    pugi::xml_node node;
  };
  pugi::xml_node FindCell(CellRef c) const;
  std::string CellText(pugi::xml_node cell, bool value = false) const;
  std::vector<std::string> RowCellTexts(int row, int last_col, bool value) const;
  pugi::xml_node CellNode(CellRef c);  // created when missing
  pugi::xml_node CellNodeIn(RowSlot& slot, CellRef c);
  void SetStyle(pugi::xml_node cell, int old, int now);
  RowSlot& RowFor(int row);
  pugi::xml_node ColumnNode(int col) const;
  pugi::xml_node SplitColumn(int col);
  void ClearContent(pugi::xml_node cell);
  void Touch();
  double EstimatedHeight(int row) const;
  std::string N(std::string_view local) const { return prefix_ + std::string(local); }

  Workbook& book_;
  std::string name_, part_;
  int position_;
  std::unique_ptr<pugi::xml_document> doc_;
  std::string prefix_;
  std::string c_name_, v_name_, f_name_, is_name_, t_name_, row_name_;
  pugi::xml_node sheet_data_;
  std::map<int, RowSlot> rows_;
  MergeIndex merges_;
  mutable std::vector<ColumnSpan> column_spans_;
  mutable bool column_spans_read_ = false;
  std::unique_ptr<StyleApplier> wrap_;  // the wrap turned on by a text with a line feed
  std::map<std::string, std::unique_ptr<StyleApplier>, std::less<>> number_formats_;  // by format code
  std::set<int> auto_rows_;
  std::vector<int> row_breaks_;
  double default_row_height_ = 15;
  double default_col_pixels_ = 64;  // the standard width: 8 digits and padding, rounded up to 8 pixels
  bool modified_ = false;
};

}  // namespace tv::office
