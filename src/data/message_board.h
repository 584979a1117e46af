#pragma once
// The message board of a month: table stopi + MMYY in the message database, one row per message, numbered
// consecutively by id in the order of posting. Workstations append rows and follow the board by id; each
// row shows as two lines of the message memo: the author, then the content line. A unique key on the id
// keeps two workstations that post at the same moment from storing one id twice.

#include <cstdint>
#include <functional>
#include <optional>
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

// The unique key on the id of a month's board; made with the month's tables.
std::string BoardKeyStatement(const PeriodCode& month);
// Adds the key to a board that lacks it (made before boards had one, or by a closing that left it out).
// Lines posted there at the same moment may share an id, and a feed shows only one row of an id: the row
// stored first keeps it, each other one is given a new id after the last, where every feed still shows
// it, and then the key is added, all while no line can be posted. The operator's words for what kept the
// key from the board, or nothing when it has its key.
std::optional<std::string> EnsureBoardKey(sql::Query& smstab, const PeriodCode& month);

// Posts one row: `insert` runs the row's INSERT with the id it is given, the first free id from `from` on.
// When another workstation stores that id first, the key refuses the second row and the next free id is
// tried. Returns the id the row took.
std::int64_t PostBoardRow(sql::Query& smstab, const PeriodCode& month, std::int64_t from,
                          const std::function<void(std::int64_t id)>& insert);

}  // namespace tv::data
