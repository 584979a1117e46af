#pragma once
// The proof a closing gives before its commit that no kopeck left the books: the new month's opening
// balances, as its transaction stores them, add up account by account to the closed month's closing
// balances (opening rows and charges less payments). The totals then agree as well.

#include <string>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// closed_rows: the closed month's tables as the closing holds them, read in its transaction with the
// month guarded and its recomputation's writes applied. A table whose amounts the database keeps as the
// rows in memory do (64-bit floating numbers) is added up from memory; any other is read. The new month's
// balances are always read: they are what is proven. Throws runtime_error in the operator's words naming
// the accounts (at most a screenful, then how many more) whose opening differs from their closing
// balance, each with both amounts and the totals.
void ProveCarry(sql::Query& q, const data::PeriodCode& closed, const data::PeriodCode& opened,
                data::Tables& closed_rows);

}  // namespace tv::worker
