#pragma once
// The data rows of a state housing system export workbook, read cell by cell: rows start at 3, which is
// always read; after each row the end-test cell of the next row is read, and the walk ends when it is
// empty. Each kind reads its own cells (sheet and column), in the order StateExportCells lists them.

#include <string>
#include <vector>

#include "platform/office/workbook.h"
#include "worker/state/state_export_kind.h"

namespace tv::worker {

struct StateExportRow {
  int row = 0;                     // the sheet's row number
  std::vector<std::string> cells;  // trimmed, in the kind's order
};

// Cells of each kind, in order:
//   meter information:  unified account number (col 23), state-system meter number (col 5), the meter's own
//                       number (col 2) - sheet 1;
//   housing objects:    address (col 1), house code (col 2), UN1 (col 19), UN2 (col 20) - active sheet;
//   accounts/premises:  unified account number (sheet 1, col 3); address (col 2), house code (col 3),
//                       premises number (col 5) - sheet 2;
//   unified numbers:    account number (col 1), unified account number (col 3), address (col 5) - active sheet.
// Throws office::OfficeError when a sheet the kind reads is missing.
std::vector<StateExportRow> ReadStateExportRows(office::Workbook& book, StateExportKind kind);

// The rows the walk leaves unread: from `end_row` (the row after the last one read) on, those that hold
// anything on a sheet the kind reads; and why the walk ends at end_row ("в ней пуст столбец 1").
struct StateExportEnd {
  std::vector<int> unread;
  std::string why;
};
StateExportEnd StateExportEndOf(office::Workbook& book, StateExportKind kind, int end_row);

}  // namespace tv::worker
