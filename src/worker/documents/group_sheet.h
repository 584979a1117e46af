#pragma once
// The frame shared by the month's summary sheets (balance, realisation, meters, imbalance): a heading, one
// line per group of accounts (a budget or a settlement) with its name over columns B to E and its figures
// from column F on, the total line right below, the lines of the table and the three signatures.
//
//   worker::GroupSheet frame{requisites, "Итоговая ведомость за Март 2025", filter_line, "Бюджет", 7};
//   worker::FillGroupSheet(sheet, frame, lines, total);

#include <string>
#include <utility>
#include <vector>

#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"

namespace tv::worker {

inline constexpr const char* kOthers = "Прочие";

// The organisation's names that head and sign the sheets.
struct Requisites {
  std::string pred, dir, fiodir, GBUH, FABO;
};
// Read from lastMemTable; empty texts when it has no row.
Requisites ReadRequisites(MemTable& last);

struct GroupSheet {
  Requisites requisites;
  std::string title;        // row 3, the month included
  std::string filter_line;  // row 4, "Фильтр: ..."; empty: nothing written
  std::string group_caption;  // B5
  int first_row = 7;
  // The signatures span columns B to this one.
  int signature_last_column = 11;
  // Column headings of row 5 written over the template's, by column number.
  std::vector<std::pair<int, std::string>> captions;
};

struct SheetLine {
  std::string name;
  std::vector<std::string> cells;  // columns F on, already formatted
};

// Every line and the total must have the same number of cells. Returns the total line's row.
int FillGroupSheet(office::Worksheet& sheet, const GroupSheet& frame, const std::vector<SheetLine>& lines,
                   const std::vector<std::string>& total);

// "Фильтр: " + the fields that are not empty... as the heading shows them: the fields joined by blanks,
// nothing when every one is empty.
std::string FilterLine(const std::vector<std::string>& fields);

// The month as the titles write it: "Март 2025".
std::string MonthTitle(int year, int month);

}  // namespace tv::worker
