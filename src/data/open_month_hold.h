#pragma once
// Every write into a month's tables, by a card or by a file's posting, runs while the month is the open
// one. A closing updates the same period row, so holding it keeps a closing from starting under the write,
// and a closing that committed after the write's snapshot began is met as a conflict of that row.

#include <string>
#include <string_view>

#include "platform/sql/query.h"

namespace tv::data {

// Inside the caller's transaction on q's connection: holds the period row of `month` until the commit, then
// tells whether `month` is still the open month (the last period row). The row is held before the month is
// read, so that a closing committed meanwhile throws the engine's update conflict here and the caller's
// write starts again from a snapshot that holds the new month.
bool HoldMonthIfOpen(sql::Query& q, std::string_view month);

// Inside the caller's transaction on q's connection: the open month (the last period row), its row held until
// the commit, so that no closing begins before the caller's write that goes to that month has ended. A
// closing committed after the transaction's snapshot began throws the engine's update conflict.
std::string HoldOpenMonth(sql::Query& q);

// The open month (the last period row) as stored when the statement runs, read without holding it; empty
// when the period table has no row.
std::string StoredOpenMonth(sql::Query& q);

}  // namespace tv::data
