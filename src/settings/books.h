#pragma once
// The ten reference books as the settings menu offers them, one table row each: the digit that names the
// book in `focus`, its caption, its database table and in-memory copy, the grid's columns with their
// widths, the entry panel's rows with the columns they edit, the panel's height, and where accounts,
// services, balances or meters of the open month refer to a row. Everything else (browser, editor,
// usage check) is derived from this table.

#include <string>
#include <vector>

#include "data/tables.h"

namespace tv::settings {

// How an entry field's text is written: as text, as a decimal number (typed with a comma or a point), or
// as the check box's "1"/"0".
enum class FieldKind { Text, Decimal, Tick };

// A grid column: heading (row 0) and the in-memory field shown in it.
struct BookColumn {
  int col;
  const char* heading;  // nullptr: none
  const char* field;
  FieldKind kind = FieldKind::Text;  // Decimal: shown as "0.000"
};

// An entry row below the id and the name: row 3 is Edit107, 4 Edit108, ... 7 Edit111, 8 the check box.
struct EntryRow {
  int row;
  std::string label;  // with its leading blanks
  int grid_col;       // the grid column the field is filled from when a row opens
  const char* field;  // the column the field saves into; nullptr: shown only
  FieldKind kind = FieldKind::Text;
};

// Where a book row is still in use: a column of one of the open month's tables that holds the row's
// value of `value_field`.
struct BookUsage {
  const char* month_table;  // base name, the open month's suffix follows
  const char* column;
  const char* value_field;
};

struct Book {
  char digit;
  const char* caption;  // "БЮДЖЕТ"
  const char* table;    // base name; per-month books take the selected month's suffix
  bool monthly;
  MemTable data::Tables::*memtable;
  std::vector<BookColumn> columns;
  std::vector<double> (*widths)(double grid_width);  // of columns 0, 1, ...
  std::vector<EntryRow> entries;
  int entry_height;  // of the entry panel: the rows it shows
  BookUsage usage;
  // The operator picks the book's rows by name, so no two rows share one (streets: within their
  // settlement); false where rows are picked by code.
  bool names_identify = true;
};

// The books in the list's order: digits 1, 2, ..., 9, 0.
const std::vector<Book>& Books();
// The book of a digit, or nullptr.
const Book* FindBook(char digit);
// The book named by the third character of `focus` ("5150" is streets), or nullptr.
const Book* BookOfFocus(const std::string& focus);

// The book's table in the database: per-month books with the selected month's suffix.
std::string BookTable(const Book& book, MemTable& periods);

}  // namespace tv::settings
