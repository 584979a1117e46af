#pragma once
// A workbook the operator brings in (the first load's accounts, payments, meters...): the first sheet,
// row 1 the column headers, data from row 2. Cells are read by what they hold: a date from a date cell
// (or a text written as a date), an amount from a number (or a text with a comma or a point), the rest
// as text, a number cell by its value whole (an INN of twelve digits as its digits, never as the
// "7,71235E+11" a General cell shows). Notes written into a column of a row are saved into a copy of the file.
// Columns are numbered as their reader counts them; UseColumns tells where each one stands on the sheet,
// so that a workbook whose columns were moved is read by their headers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/workbook.h"
#include "worker/month/import_values.h"

namespace tv::worker {

class InputWorkbook {
 public:
  // Throws office::OfficeError with the operator's message when the file is missing or not a workbook.
  explicit InputWorkbook(const std::filesystem::path& file);

  // The sheet's column of each column the reader counts (index 0 unused; 0 for a column the sheet lacks,
  // which reads empty). Until it is called, each column stands where it is counted.
  void UseColumns(std::vector<int> sheet_columns);
  // Where a counted column stands on the sheet (0: the sheet lacks it).
  int SheetColumn(int col) const;
  // The headers of row 1 as shown, from column 1 to the last one the sheet uses (index 0 unused).
  std::vector<std::string> SheetHeaders() const;

  // The header of a column (row 1), as shown.
  std::string Header(int col) const;
  // What a cell holds as text (a number by its value whole, a date as it shows), blanks around it and
  // control characters (NUL, ESC, ...) removed.
  std::string Text(int row, int col) const;
  // The text a cell shows (a number as its format shows it: "1E+20"), for a refusal to quote the value the
  // operator sees.
  std::string Shown(int row, int col) const;
  // The texts of row's cells 1..last_col as Text gives them, indexed by column number (0 unused).
  std::vector<std::string> Texts(int row, int last_col) const;
  // A date cell's day, or a text read as a date, as "dd.mm.yyyy", within the years from first_year to the
  // last a file's dates take; nothing for an empty cell. Throws std::invalid_argument naming the column's
  // header, and the bound a day lies outside, when the cell holds something else.
  std::optional<std::string> Date(int row, int col, int first_year = kFirstFileYear) const;
  // A number cell's value, or a text read as a number; nothing for an empty cell. Throws
  // std::invalid_argument naming the column's header when the cell holds something else.
  std::optional<double> Amount(int row, int col) const;

  // The rows from `first` on, in order, that hold anything in a column other than the counted column
  // `except` (the column of notes).
  std::vector<int> RowsHolding(int first, int except) const;
  // The name of the sheet read (the first), as its tab shows it, and how many sheets the book holds.
  std::string SheetName() const;
  int SheetCount() const;

  // Writes text into the cell (the column of notes); the file itself is never changed.
  void Note(int row, int col, const std::string& text);
  // Saves the workbook with its notes under `file` (written to a temporary name, then renamed).
  void SaveCopy(const std::filesystem::path& file);

 private:

  std::unique_ptr<office::Workbook> book_;
  office::Worksheet* sheet_;
  std::vector<int> columns_;  // empty: every column where it is counted
};

// "ls.xlsx" -> "ls (ошибки).xlsx" beside it.
std::filesystem::path NotesCopyPath(const std::filesystem::path& input);

}  // namespace tv::worker
