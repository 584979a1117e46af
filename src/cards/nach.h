#pragma once
// nach: recomputes the charges of the account on which KartMemTable stands, for the selected month and
// the bounds dn, dk, dd (billing/charge_run.h), and shows them on the card unless focus is "f54" or "f56" (the
// worker's re-indexing and month closing). Sets kopkart and nsals. The account's statements run through
// ExecSQL as one transaction (a write turn, cards/card_write.h); in a month closed meanwhile, or for a user
// deleted meanwhile, nothing is written and the operator told why. Notes for the operator (the card's
// notes, spoken, and a kind priced at 0 because its norm or tariff is missing) reach the operator in turn
// and stay in Memo1 (Program::PostNotes). Errors reach the caller.

#include <functional>

#include "program/program.h"

namespace tv::cards {

void nach(program::Program& p);

// nach for a write that changed the account's rows: in one transaction that holds the account's row, `first`
// writes the change (when given), the account's rows, its mark and the month's prices and norms are read
// again as the database holds them (another workstation may have changed them since the card read them), the
// charges computed from them and written; the card shows them once committed. The stored balance so never
// follows a stale copy. `first` may run more than once (cards/card_write.h), so it writes to the database
// only. Errors reach the caller with the card's rows read again and its balance block drawn from them: the
// card's tables hold what is stored, their cursors where the reading left them.
void nachStored(program::Program& p, const std::function<void()>& first = {});

// The card's balance block and grids drawn again from its tables as they are, writing nothing and telling
// no notes again: after the card's rows were read again from the database, where the stored charges follow
// them already.
void ShowCharges(program::Program& p);

// The open card's rows read again as the database holds them now (another workstation may have cancelled a
// payment or changed a price since), in one transaction, and its balance block drawn from them, writing
// nothing: what a receipt or document printed from the card is built from. Errors reach the caller with the
// card's tables as they were. Event thread.
void ShowStoredCard(program::Program& p);

// The run draws nothing and deletes no row while the worker re-indexes or closes the month.
bool DisplayRun(const program::Globals& g);

}  // namespace tv::cards
