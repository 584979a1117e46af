#pragma once
// Writing the rows of a reference book: the entry panel's row saved (an update of the row whose id the
// panel shows, or an insert with the smallest free id) and a row deleted after the check that nothing of
// the open month still refers to it. The database comes first: the in-memory book changes only after
// the statements succeeded, and nothing changes while an older month is selected.

#include <string>

#include "program/program.h"
#include "settings/books.h"

namespace tv::settings {

enum class SaveOutcome {
  Saved,
  Refused,           // nothing written; the entry panel keeps what was typed
  ChangedElsewhere,  // nothing written; the in-memory row now holds the row as stored, to be shown
  DeletedElsewhere,  // nothing written; the row has left the in-memory book: the panel has nothing to save
};

// What a save did, for the grid.
struct SavedRow {
  SaveOutcome outcome = SaveOutcome::Saved;
  bool inserted = false;
  std::string id;
  // Before an update: the row's name, street code and settlement id as the database held them.
  std::string old_name;
  std::string old_kod;
  std::string old_punkt;
};

// Saves the entry panel's row (Edit104 the id, Edit105 the name, the book's entry rows): in one
// transaction, while the selected month is still the open one, the update of that row or, from a panel
// opened by "ДОБАВИТЬ" whose row is not stored yet, the insert of a new one, whose id then shows in Edit104;
// a renamed settlement or street (or a street's new code) takes the open month's accounts along in the same
// transaction. An update is written only over the row as this workstation read it, every column of it:
// otherwise ChangedElsewhere, and the in-memory row takes the stored one; DeletedElsewhere when no row of
// that id is stored or held any more, which no save brings back. Refused (an older month selected, the
// month closed meanwhile, a decimal field that holds no number, a street code another street has, a panel
// opened on a grid row without a row): the operator is told and nothing is written. A database error
// reaches the caller with nothing written either. After a save the in-memory row holds the row as stored.
SavedRow SaveBookRow(program::Program& p, const Book& book);

enum class DeleteOutcome {
  Deleted,
  Refused,           // nothing deleted; the operator is told
  ChangedElsewhere,  // nothing deleted; the in-memory book now holds the row as stored, to be shown
};

// Deletes the book's row with id, in one transaction, while the selected month is still the open one and
// the stored row is still every column as this workstation read it (else ChangedElsewhere, and the
// in-memory row takes the stored one or leaves when it was deleted meanwhile). Refused when no row has that
// id, an older month is selected, the month was closed meanwhile, or an account, service, balance or meter
// of the open month refers to the row (the operator is told). The row leaves memory after the database.
DeleteOutcome DeleteBookRow(program::Program& p, const Book& book, const std::string& id);

}  // namespace tv::settings
