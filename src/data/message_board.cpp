/*
 * Reads board rows, builds the line each shows and decides which are spoken; it also posts new
 * rows under ids that fill the first gap from a given id. PostBoardRow takes its id from
 * NextFreeBoardId and retries when the insert is refused as a duplicate. That refusal depends on
 * the unique key that EnsureBoardKey adds: it checks the catalog, then inside one transaction with
 * the board reserved it renumbers repeated ids and creates the index. When that fails it returns
 * the operator's words.
 */
#include "data/message_board.h"

#include <charconv>
#include <iostream>

#include "data/db_error_text.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/db_error.h"
#include "platform/sql/table_reservation.h"
#include "platform/text/text.h"

namespace tv::data {

namespace {

// Empty text, or text made only of spaces, counts as blank.
bool Blank(const Value& v) { return v.AsText().find_first_not_of(' ') == std::string::npos; }

}  // namespace

BoardRow CurrentBoardRow(MemTable& rows) {
  BoardRow row;
  row.id = rows.FieldByName("id").AsInteger();
  row.polz = rows.FieldByName("polz").AsValue();
  row.text = rows.FieldByName("text").AsValue();
  row.ls = rows.FieldByName("ls").AsValue();
  row.summ = rows.FieldByName("summ").AsValue();
  row.tim = rows.FieldByName("tim").AsValue();
  return row;
}

// Example: LS "123", TEXT "x", SUMM null gives "123 x". Without LS, a blank TEXT and TIM "12:00"
// gives " 12:00", with the leading space kept.
std::string ContentLine(const BoardRow& row) {
  std::string line;
  if (!row.ls.IsNull()) {
    line = row.ls.AsText();
    if (!row.text.IsNull()) line += " " + row.text.AsText();
    if (!row.summ.IsNull()) line += " " + row.summ.AsText();
    return line;
  }
  if (!Blank(row.text)) line = row.text.AsText();
  if (!row.tim.IsNull()) line += " " + row.tim.AsText();
  return line;
}

bool SpokenFor(const BoardRow& row, const std::string& user) {
  return row.ls.IsNull() && !Blank(row.text) && row.polz.AsText() != user;
}

// "12" reads as 12 and "-3" as -3. "", "12a" and " 12" all read as fallback, because from_chars
// skips no blanks and the whole text must be consumed.
std::int64_t BoardId(const std::string& idsms, std::int64_t fallback) {
  std::int64_t id = 0;
  const char* end = idsms.data() + idsms.size();
  auto [ptr, ec] = std::from_chars(idsms.data(), end, id);
  return ec == std::errc() && ptr == end ? id : fallback;
}

// The select returns the ids from `from` on in ascending order; the walk stops at the first gap.
std::int64_t NextFreeBoardId(sql::Query& smstab, const PeriodCode& month, std::int64_t from) {
  const ResultSet taken =
      smstab.Select({"SELECT id FROM " + month.Table("stopi") + " WHERE id >= ? ORDER BY id", {Value(from)}});
  std::int64_t id = from;
  for (const auto& row : taken.rows) {
    const auto n = row[0].AsNumber();
    // Example: from 5 with stored ids 5, 5, 6, 8. 5 matches, so id becomes 6. The second 5 is
    // below 6 and is skipped. 6 matches, so id becomes 7. 8 is neither 7 nor below it, so the
    // answer is 7. A null id ends the walk at the current id.
    if (!n || static_cast<std::int64_t>(*n) != id) {
      if (n && static_cast<std::int64_t>(*n) < id) continue;  // a duplicate of an id already passed
      break;
    }
    ++id;
  }
  return id;
}

namespace {

std::string BoardKeyName(const PeriodCode& month) { return "UX_STOPI" + month.Suffix() + "_ID"; }

// How long the key's work waits for the lines being posted to end; lines posted meanwhile wait for it.
constexpr int kBoardKeyWaitSeconds = 5;

bool HasBoardKey(sql::Query& smstab, const PeriodCode& month) {
  // The key counts only when it is a unique index of exactly one segment, ID. The table name is
  // compared in upper case, as the catalog stores it.
  const ResultSet keys = smstab.Select(
      {"SELECT COUNT(*) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
       "WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 AND TRIM(s.RDB$FIELD_NAME) = 'ID' "
       "AND i.RDB$SEGMENT_COUNT = 1",
       {Value(text::ToUpper(month.Table("stopi")))}});
  return !keys.rows.empty() && keys.rows[0][0].AsNumber().value_or(0) > 0;
}

// Every row of an id stored before, in the order stored, takes the next id after the last one.
std::string RenumberRepeatedIds(const PeriodCode& month) {
  // Rows of one id are visited in RDB$DB_KEY order; the first keeps the id. Example: ids 1, 2, 2,
  // 3 give a next_id of 4, so the second 2 becomes 4.
  const std::string board = month.Table("stopi");
  return "EXECUTE BLOCK AS DECLARE next_id INTEGER; DECLARE repeated INTEGER; DECLARE row_key CHAR(8) "
         "CHARACTER SET OCTETS; DECLARE first_row SMALLINT; BEGIN "
         "SELECT COALESCE(MAX(ID), 0) + 1 FROM " + board + " INTO :next_id; "
         "FOR SELECT ID FROM " + board + " GROUP BY ID HAVING COUNT(*) > 1 ORDER BY ID INTO :repeated DO BEGIN "
         "first_row = 1; "
         "FOR SELECT RDB$DB_KEY FROM " + board + " WHERE ID = :repeated ORDER BY RDB$DB_KEY INTO :row_key DO BEGIN "
         "IF (first_row = 1) THEN first_row = 0; ELSE BEGIN "
         "UPDATE " + board + " SET ID = :next_id WHERE RDB$DB_KEY = :row_key; next_id = next_id + 1; END "
         "END END END";
}

}  // namespace

std::string BoardKeyStatement(const PeriodCode& month) {
  return "CREATE UNIQUE INDEX " + BoardKeyName(month) + " ON " + month.Table("stopi") + " (ID)";
}

std::optional<std::string> EnsureBoardKey(sql::Query& smstab, const PeriodCode& month) {
  if (HasBoardKey(smstab, month)) return std::nullopt;
  try {
    sql::Transaction transaction(smstab.Conn());
    // Waits up to kBoardKeyWaitSeconds for posting transactions to end, then keeps others from
    // writing to the board until the commit.
    sql::ReserveTables(smstab.Conn(), {text::ToUpper(month.Table("stopi"))}, kBoardKeyWaitSeconds);
    // The renumbering must come first, because a unique index cannot be created over repeated ids.
    smstab.Execute({RenumberRepeatedIds(month), {}});
    smstab.Execute({BoardKeyStatement(month), {}});
    transaction.Commit();
    return std::nullopt;
  } catch (const sql::DbError& e) {
    // A lost connection is thrown on, since the catalog cannot be read again.
    if (e.ConnectionLost()) throw;
    // Another workstation that added the key a moment ago leaves nothing to tell.
    if (HasBoardKey(smstab, month)) return std::nullopt;
    std::cerr << "tarvelon: the key of the board " << month.Table("stopi") << " was not added: " << e.what() << '\n';
    // A conflict means the reservation kept meeting other writers; any other failure is worded by
    // FailureWords.
    const std::string why = e.Failure() == sql::DbFailure::Conflict
                                ? "На другом рабочем месте в неё всё это время записывали строки."
                                : FailureWords(e);
    return "Доска сообщений месяца " + std::string(os::LongMonthName(month.Month())) + " " +
           std::to_string(month.Year()) +
           " без ключа: строки, отправленные в один момент с разных рабочих мест, могут получить один номер, и "
           "рабочие места покажут одну из них. Ключ не добавлен. " + why +
           " Программа попробует добавить его при следующем входе.";
  }
}

std::int64_t PostBoardRow(sql::Query& smstab, const PeriodCode& month, std::int64_t from,
                          const std::function<void(std::int64_t)>& insert) {
  // Each refusal means another row was stored meanwhile; a busy board settles within a few tries.
  constexpr int kTries = 50;
  // Each try recomputes the free id from the board, because rows stored meanwhile move it forward.
  for (int attempt = 1;; ++attempt) {
    const std::int64_t id = NextFreeBoardId(smstab, month, from);
    try {
      insert(id);
      return id;
    } catch (const sql::DbError& e) {
      // Only a duplicate-key refusal is retried. It is thrown on at the 50th try, and any other
      // error is thrown at once.
      if (e.Failure() != sql::DbFailure::Duplicate || attempt == kTries) throw;
      // The refused id is now taken, so the next search starts just past it.
      from = id + 1;
    }
  }
}

}  // namespace tv::data
