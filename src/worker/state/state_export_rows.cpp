#include "worker/state/state_export_rows.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/office/office_error.h"
#include "platform/text/text.h"

namespace tv::worker {
namespace {

constexpr int kExportFirstDataRow = 3;

struct ExportCell {
  int sheet;  // 0: the active sheet
  int column;
};

struct ExportLayout {
  std::vector<ExportCell> cells;
  ExportCell end_test;
};

// The meter's own (factory) number sits in column 2 of the meter export, where the system's meter
// template keeps it too; the account number stands there for a meter that has none.
ExportLayout LayoutOf(StateExportKind kind) {
  switch (kind) {
    case StateExportKind::MeterInfo:
      return {{{1, 23}, {1, 5}, {1, 2}}, {1, 1}};
    case StateExportKind::HousingObjects:
      return {{{0, 1}, {0, 2}, {0, 19}, {0, 20}}, {0, 1}};
    case StateExportKind::Accounts:
      // The walk ends with the unified numbers of sheet 1: a premises number is empty for a house
      // without flats, and must not end it.
      return {{{1, 3}, {2, 2}, {2, 3}, {2, 5}}, {1, 3}};
    case StateExportKind::UnifiedNumbers:
      return {{{0, 1}, {0, 3}, {0, 5}}, {0, 5}};
  }
  return {};
}

// A cell's text without the control characters a sheet may carry as "_x0000_" escapes (NUL, ESC, ...),
// which no value the program keeps or sends to the bank may hold; a cell of bytes that are no UTF-8
// refuses the file naming its row and column.
std::string CellText(const office::Worksheet& sheet, int row, int column) {
  // A number by its value: a meter's number of twelve digits is no "1,23457E+11".
  std::string text(text::Trim(sheet.ValueText({row, column})));
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (text::ValidUtf8(text) != text)
    throw office::OfficeError("Строка " + std::to_string(row) + ", столбец " + std::to_string(column) +
                              ": текст не в кодировке UTF-8, файл не читается");
  return std::string(text::Trim(text));
}

}  // namespace

std::vector<StateExportRow> ReadStateExportRows(office::Workbook& book, StateExportKind kind) {
  const ExportLayout layout = LayoutOf(kind);
  auto sheet = [&book](int number) -> office::Worksheet& {
    return number == 0 ? book.ActiveSheet() : book.Worksheets(number);
  };
  // Every sheet is looked up before the first row, so that a missing one refuses the file whole.
  std::vector<office::Worksheet*> sheets;
  for (const ExportCell& c : layout.cells) sheets.push_back(&sheet(c.sheet));
  office::Worksheet& end_sheet = sheet(layout.end_test.sheet);

  std::vector<StateExportRow> rows;
  for (int n = kExportFirstDataRow;; ++n) {
    StateExportRow row{n, {}};
    for (size_t i = 0; i < layout.cells.size(); ++i)
      row.cells.push_back(CellText(*sheets[i], n, layout.cells[i].column));
    rows.push_back(std::move(row));
    if (text::Trim(end_sheet.Text({n + 1, layout.end_test.column})).empty()) break;
  }
  return rows;
}

StateExportEnd StateExportEndOf(office::Workbook& book, StateExportKind kind, int end_row) {
  const ExportLayout layout = LayoutOf(kind);
  std::vector<office::Worksheet*> sheets;
  for (const ExportCell& c : layout.cells) {
    office::Worksheet* sheet = c.sheet == 0 ? &book.ActiveSheet() : &book.Worksheets(c.sheet);
    if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
  }
  std::set<int> rows;
  for (office::Worksheet* sheet : sheets) {
    const office::Range used = sheet->UsedRange();
    const int last_col = used.Column() + used.ColumnsCount() - 1;
    for (int row : sheet->RowsWithCells(end_row))
      for (const std::string& cell : sheet->RowValueTexts(row, last_col))
        if (!text::Trim(cell).empty()) {
          rows.insert(row);
          break;
        }
  }
  return {std::vector<int>(rows.begin(), rows.end()),
          "в ней пуст столбец " + std::to_string(layout.end_test.column)};
}

}  // namespace tv::worker
