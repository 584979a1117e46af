#pragma once
// The message board of a month: table stopi + MMYY in the message database, one row per message, numbered
// consecutively by id in the order of posting (no key, no generator). Workstations append rows and follow
// the board by id; each row shows as two lines of the message memo: the author, then the content line.

#include <cstdint>
#include <string>

#include "data/period_code.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"
#include "platform/value/value.h"

namespace tv::data {

struct BoardRow {
  std::int64_t id = 0;
  Value polz, text, ls, summ, tim;
};

// The current row of a table holding board rows (held by the caller while it reads).
BoardRow CurrentBoardRow(MemTable& rows);

// The content line: with an account number LS: LS, then " " + TEXT and " " + SUMM where they are not
// null; otherwise TEXT unless it is blank, then " " + TIM where it is not null.
std::string ContentLine(const BoardRow& row);

// Whether the row is spoken on a workstation where user is logged in: an ordinary row (no account
// number) of another author with a text that is not blank.
bool SpokenFor(const BoardRow& row, const std::string& user);

// The id a feed counter holds as text (idsms); text that is no whole number reads as fallback.
std::int64_t BoardId(const std::string& idsms, std::int64_t fallback = 1);

// The first id from `from` on that no row of the month's board holds. The next id of the sequence is the
// one the feed waits for; when a row already took it (another workstation, or an own line the feed has
// not read yet), the post moves on to the next free one, so no two rows share an id and none is skipped.
std::int64_t NextFreeBoardId(sql::Query& smstab, const PeriodCode& month, std::int64_t from);

}  // namespace tv::data
