#pragma once
// A month read in two halves at once: the accounts table, about half of a month's bytes, on an
// attachment of its own, the seven other tables on the caller's. The embedded engine reads two tables
// on two attachments in about the time of the longer read, so a whole-month job waits for the accounts
// or for the rest, not for both.

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// The eight month tables as LoadMonthTables(q, month, t) reads them. The second attachment is opened
// for the read and closed after it; a failure of either half is thrown once both have ended.
void LoadMonthTablesSideBySide(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

}  // namespace tv::worker
