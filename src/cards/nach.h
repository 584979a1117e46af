#pragma once
// nach: recomputes the charges of the account on which KartMemTable stands, for the selected month and
// the bounds dn, dk, dd (billing/charge_run.h), and shows them on the card unless focus is "f54" or "f56" (the
// worker's re-indexing and month closing). Sets kopkart and nsals. The account's statements run through
// ExecSQL as one transaction. Notes for the operator (the card's notes, spoken, and a kind priced at 0
// because its norm or tariff is missing) reach the operator in turn and stay in Memo1
// (Program::PostNotes). Errors reach the caller.

#include <functional>

#include "program/program.h"

namespace tv::cards {

void nach(program::Program& p);

// nach after a change the charges follow from (a meter's reading): `first` writes the change, and its
// statements and the run's are one transaction, taken together or not at all. `first` may run more than
// once (cards/card_write.h), so it writes to the database only.
void nach(program::Program& p, const std::function<void()>& first);

// nach for a write that changed the account's rows: in one transaction that holds the account's row, its
// rows are read again as the database holds them (another workstation may have changed them since the card
// read them), the charges computed from them and written; the card shows them once committed. The stored
// balance so never follows a stale copy. Errors reach the caller with the card's rows read again.
void nachStored(program::Program& p);

// The run draws nothing and deletes no row while the worker re-indexes or closes the month.
bool DisplayRun(const program::Globals& g);

}  // namespace tv::cards
