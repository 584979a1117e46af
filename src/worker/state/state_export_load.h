#pragma once
// A state housing system export file stored: the state-system numbers of the meters (into the open
// month's meters), and per account the house code, the unified account number and the premises ids (into
// the identity table `fias`, one row per account number). The file is read and checked whole first; its
// writes then go in one transaction. A value too long for its column refuses the file; a row that names
// no account, or more accounts than it can be given to, is skipped and listed. Only rows whose values
// differ from what is stored are written and counted.

#include <filesystem>
#include <string>
#include <vector>

#include "data/connections.h"
#include "worker/state/state_export_kind.h"
#include "worker/state/state_export_rows.h"

namespace tv::worker {

struct StateExportResult {
  int rows = 0;     // data rows read
  int added = 0;    // identity rows added
  int updated = 0;  // identity rows or meters whose values changed
  std::vector<std::string> skipped;  // "Строка N: why", one per skipped row
  std::vector<std::string> errors;   // the file was refused for these; nothing was written
};

// Stores the rows of one export file on the main database (PassTable's connection). Throws cards::MonthNotOpen
// before anything is written when the meters' month is no longer the open one.
StateExportResult StoreStateExport(data::Connections& db, StateExportKind kind, const std::vector<StateExportRow>& rows);

}  // namespace tv::worker
