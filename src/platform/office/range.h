#pragma once
// A rectangle of cells of one worksheet with the members that documents use, named as the automation
// members they stand for: cells.MergeCells(true).HorizontalAlignment(3); range.Borders().LineStyle(1).
// Setters return the range, so the steps of one selection read as one line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/cell_ref.h"
#include "platform/value/value.h"

namespace tv::office {

class Worksheet;
class Range;
struct StyleChange;

// Line style codes of the automation interface: 1 continuous (thin), 0 none.
class BorderLines {
 public:
  BorderLines(Range& range, int index) : range_(range), index_(index) {}
  Range& LineStyle(int style);

 private:
  Range& range_;
  int index_;  // 0 all edges of every cell; 1 left, 2 right, 3 top, 4 bottom of every cell
};

class Interior {
 public:
  explicit Interior(Range& range) : range_(range) {}
  Range& ColorIndex(int index);  // palette index, 2 white; 0 no fill

 private:
  Range& range_;
};

class Font {
 public:
  explicit Font(Range& range) : range_(range) {}
  Range& Size(double points);
  Range& Bold(bool on);

 private:
  Range& range_;
};

class Range {
 public:
  Range(Worksheet& sheet, RangeRef ref) : sheet_(&sheet), ref_(ref) {}
  Range(const Range&) = default;
  // Assignment writes values, as it does in the automation interface; it never rebinds the range.
  Range& operator=(const Range&) = delete;

  // Writing a value writes it into every cell of the range. A text that reads as a number or a date in
  // the workstation's format is stored as that number, shown as written (entered_text.h); other text is
  // stored as text. A text with a line feed turns wrapping on, as the application does when such a text
  // is entered.
  Range& operator=(std::string_view text);
  Range& operator=(const std::string& text) { return *this = std::string_view(text); }
  Range& operator=(const char* text) { return *this = std::string_view(text); }
  Range& operator=(double number);
  Range& operator=(int number) { return *this = static_cast<double>(number); }
  // A value of a table is written as its type says: a text stays a text, a number is a number.
  Range& operator=(const tv::Value& value);
  // Stores the text as text whatever it reads as: account, document and receipt numbers, codes.
  Range& SetText(std::string_view text);
  // A formula without or with its leading "=": "=SUM(Q6:Q7)".
  Range& Formula(std::string_view formula);

  // The first cell: the text a user sees, and its value (number, text or null).
  std::string Text() const;
  tv::Value Value() const;
  // A table as large as the range.
  std::vector<std::vector<std::string>> Texts() const;
  std::vector<std::vector<tv::Value>> Values() const;
  // Writes a table from the range's first cell; rows and columns beyond the range are not written, and
  // cells beyond a short table keep what they hold. Null values empty their cells.
  Range& Value(const std::vector<std::vector<tv::Value>>& table);

  Range& MergeCells(bool merge);
  bool MergeCells() const;
  Range& NumberFormat(std::string_view code);  // "0.00", "#,##0", "dd.mm.yyyy"
  Range& WrapText(bool wrap);
  Range& HorizontalAlignment(int code);  // 1 general, 2 left, 3 centre, 4 right
  Range& VerticalAlignment(int code);    // 1 top, 2 centre, 3 bottom, 4 justify
  BorderLines Borders() { return BorderLines(*this, 0); }
  BorderLines Borders(int index) { return BorderLines(*this, index); }
  office::Interior Interior() { return office::Interior(*this); }
  office::Font Font() { return office::Font(*this); }

  Range& RowHeight(double points);  // every row of the range
  double RowHeight() const;         // the first row
  Range& ColumnWidth(double chars);
  double ColumnWidth() const;
  // The whole rows of the range; AutoFit on them lets their heights follow their contents.
  Range EntireRow() const;
  Range& AutoFit();

  int Row() const { return ref_.first.row; }
  int Column() const { return ref_.first.col; }
  int RowsCount() const { return ref_.Rows(); }
  int ColumnsCount() const { return ref_.Columns(); }
  double Width() const;   // points
  double Height() const;  // points
  const RangeRef& Ref() const { return ref_; }
  std::string Address() const { return RangeName(ref_); }
  Worksheet& Sheet() const { return *sheet_; }

 private:
  friend class Interior;
  friend class Font;
  // Applies one member of a style change to every cell of the range.
  template <typename T, typename V>
  Range& Apply(std::optional<T> StyleChange::*member, V value);

  Worksheet* sheet_;
  RangeRef ref_;
};

}  // namespace tv::office
