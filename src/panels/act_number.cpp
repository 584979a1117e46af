/*
 * Parses typed act numbers and reserves one per set. ReserveActNumber checks the typed text, makes
 * sure act_numbers exists, then calls ReserveOnce. ReserveOnce locks the `last` row, chooses
 * between the typed and the stored number, checks who holds it, and writes the record and the
 * counter in one transaction. Database conflicts are retried with a growing pause. ActNumberGiven
 * carries the number and the next free one back so the operator can confirm.
 */
#include "panels/act_number.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <thread>

#include "panels/act_set.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"

namespace tv::panels {

namespace {

// A conflicting reservation is tried this many times in all; after that the conflict reaches the
// caller.
constexpr int kConflictAttempts = 20;
// The counter may hold the largest whole number; a number printed must leave room for its successor.
constexpr int kLargestCounter = std::numeric_limits<int>::max();

// Only trimmed text that is wholly a decimal number from 0 to `largest` passes. A sign, a
// fraction, trailing text or an overflow fails. Example: " 007 " gives 7, "7a" gives nothing.
std::optional<int> Whole(std::string_view text, long long largest) {
  text = text::Trim(text);
  long long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0 || n > largest)
    return std::nullopt;
  return static_cast<int>(n);
}

// Counter allows the largest int and Printable one less, so a printed number's successor always
// fits the counter.
std::optional<int> Counter(std::string_view text) { return Whole(text, kLargestCounter); }
std::optional<int> Printable(std::string_view text) { return Whole(text, kLargestCounter - 1); }

// Documents are numbered from 1: no act is ever numbered 0.
constexpr int kFirstNumber = 1;
std::string NoNumberZero() {
  return "Акт № 0 не выдаётся: номера актов начинаются с " + std::to_string(kFirstNumber) + ", введите другой номер";
}

bool ActNumbersTableExists(sql::Query& q) {
  // The table is looked up by its upper-case name in the Firebird catalogue; a null count counts
  // as absent.
  const ResultSet n = q.Select({"select count(*) from rdb$relations where rdb$relation_name = 'ACT_NUMBERS'", {}});
  return n.rows.at(0).at(0).AsNumber().value_or(0) > 0;
}

std::string Text(int number) { return std::to_string(number); }

std::string Exhausted() {
  return "Номера актов исчерпаны: " + Text(kLargestCounter) +
         " наибольший, под ним документы не печатаются; введите номер, выданный этому лицевому счёту";
}

ActNumber ReserveOnce(sql::Connection& connection, sql::Query& q, const std::optional<int>& typed,
                      const ActAccount& account, const std::optional<int>& repeat) {
  sql::Transaction t(connection);
  // The row stays locked until the commit: a second workstation's reservation waits and then reads the
  // advanced number.
  const ResultSet rows = q.Select({"select aktnum from last with lock", {}});
  // Every throw before a Commit leaves nothing committed.
  if (rows.rows.empty()) throw ActRefusal("В реквизитах нет строки с номером акта");
  const std::string stored = rows.rows[0][0].AsText();
  // A stored text that is no number gives way to a typed number, as it always has.
  const std::optional<int> next = Counter(stored);
  if (!typed && !next) throw ActRefusal("\"" + stored + "\" не является номером акта");
  // A typed number wins; without one the stored counter is the number.
  const int number = typed ? *typed : *next;
  if (number < kFirstNumber) throw ActRefusal(NoNumberZero());
  const ResultSet owner = q.Select({"select id, kod from act_numbers where num = ?", {Value(number)}});
  // A recorded number is refused for another account, naming its holder. The same account gets it
  // only when it equals the confirmed `repeat`.
  if (!owner.rows.empty()) {
    if (owner.rows[0][0].AsText() != account.id)
      throw ActRefusal("Акт № " + Text(number) + " выдан лицевому счёту " + owner.rows[0][1].AsText() +
                       ", под этим номером документы другого счёта не печатаются" +
                       (next ? ", следующий свободный номер " + Text(*next) : ""));
    // When the stored text is no number, number + 1 is reported as the next free one.
    if (number != repeat) throw ActNumberGiven(number, next.value_or(number + 1));
    t.Commit();  // a repeat leaves the counter where it stands
    return {number, next.value_or(number + 1)};
  }
  // Example: typed 5 with aktnum 9 is below. It needs confirmation too, and is then recorded
  // without moving the counter.
  const bool below = next && number < *next;
  if (below && number != repeat) throw ActNumberGiven(number, *next, ActNumberGiven::Kind::Unrecorded);
  // Only a stored counter can be the largest value here, since ParseActNumber refuses it when
  // typed.
  if (!below && number == kLargestCounter) throw ActRefusal(Exhausted());
  q.Execute({"insert into act_numbers (num, id, kod) values (?, ?, ?)", {Value(number), account.id, account.kod}});
  if (below) {
    t.Commit();  // a number passed over is given now; the counter stays
    return {number, *next};
  }
  // Example: typed 12 over aktnum 9 sets it to 13, so 9 to 11 become passed-over numbers.
  q.Execute({"update last set aktnum = ?", {Text(number + 1)}});
  t.Commit();
  return {number, number + 1};
}

}  // namespace

ActNumberGiven::ActNumberGiven(int number, int next, Kind kind)
    : ActRefusal(kind == Kind::Repeat
                     ? "Акт № " + Text(number) + " уже выдавался, следующий свободный номер " + Text(next) +
                           ". Enter — напечатать документы ещё раз под № " + Text(number) + ", Esc — отказаться"
                     : "Акт № " + Text(number) + " не записан ни за одним лицевым счётом, следующий свободный номер " +
                           Text(next) + ". Enter — напечатать документы под № " + Text(number) +
                           ", Esc — отказаться"),
      number_(number),
      next_(next) {}

void EnsureActNumbersTable(sql::Query& q) {
  // A failed create is accepted when a second look finds the table.
  if (ActNumbersTableExists(q)) return;
  try {
    q.Execute({"CREATE TABLE act_numbers (num INTEGER NOT NULL PRIMARY KEY, id VARCHAR(15) NOT NULL, kod VARCHAR(11))",
               {}});
  } catch (const sql::DbError&) {
    // Another workstation made it at the same moment.
    if (!ActNumbersTableExists(q)) throw;
  }
}

int ParseActNumber(const std::string& typed) {
  if (text::Trim(typed).empty()) throw ActRefusal("Не указан номер акта");
  const auto n = Printable(typed);
  // The largest int itself gets the exhaustion message instead of the generic refusal.
  if (!n && Counter(typed) == kLargestCounter) throw ActRefusal(Exhausted());
  if (!n) throw ActRefusal("\"" + typed + "\" не подходит для номера акта");
  if (*n < kFirstNumber) throw ActRefusal(NoNumberZero());
  return *n;
}

ActNumber ReserveActNumber(sql::Connection& connection, sql::Query& q, const std::string& typed,
                           const std::string& offered, const ActAccount& account, std::optional<int> repeat) {
  const int number = ParseActNumber(typed);
  std::optional<int> chosen;
  // Typed equal to offered leaves `chosen` empty, so the counter read under lock decides. Example:
  // offered 9, typed 9, another workstation took 9, this set gets 10. An offered text that is no
  // number always counts as a choice.
  if (Counter(offered) != number) chosen = number;
  EnsureActNumbersTable(q);
  for (int attempt = 1;; ++attempt) {
    try {
      return ReserveOnce(connection, q, chosen, account, repeat);
    } catch (const sql::DbError& error) {
      if (error.Failure() != sql::DbFailure::Conflict || attempt == kConflictAttempts) throw;
    }
    // The pause grows by 10 ms per attempt, from 10 ms up to 190 ms before the twentieth try.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
  }
}

}  // namespace tv::panels
