#pragma once
// A month read by two readers at once, each on an attachment of its own (the caller's and one opened for
// the read), each taking the next table not yet read. The embedded engine reads two tables on two
// attachments in about the time of the longer read, so a whole-month job waits for about half the
// month's reads, not for all of them.

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// The eight month tables as LoadMonthTables(q, month, t) reads them. The second attachment is opened
// for the read and closed after it; a failed read stops both readers taking more tables, and the
// failure is thrown once both have ended.
void LoadMonthTablesSideBySide(sql::Query& q, const data::PeriodCode& month, data::Tables& t);

}  // namespace tv::worker
