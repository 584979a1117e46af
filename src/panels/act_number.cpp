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

constexpr int kConflictAttempts = 20;

std::optional<int> Whole(std::string_view text) {
  text = text::Trim(text);
  long long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0 ||
      n >= std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(n);
}

ActNumber ReserveOnce(sql::Connection& connection, sql::Query& q, const std::optional<int>& typed,
                      const std::optional<int>& repeat) {
  sql::Transaction t(connection);
  // The row stays locked until the commit: a second workstation's reservation waits and then reads the
  // advanced number.
  const ResultSet rows = q.Select({"select aktnum from last with lock", {}});
  if (rows.rows.empty()) throw ActRefusal("В реквизитах нет строки с номером акта");
  const std::string stored = rows.rows[0][0].AsText();
  // A stored text that is no number gives way to a typed number, as it always has.
  const std::optional<int> next = Whole(stored);
  if (!typed && !next) throw ActRefusal("\"" + stored + "\" не является номером акта");
  const int number = typed ? *typed : *next;
  if (next && number < *next) {
    if (number != repeat) throw ActNumberGiven(number, *next);
    t.Commit();  // a repeat leaves the counter where it stands
    return {number, *next};
  }
  q.Execute({"update last set aktnum = ?", {std::to_string(number + 1)}});
  t.Commit();
  return {number, number + 1};
}

}  // namespace

ActNumberGiven::ActNumberGiven(int number, int next)
    : ActRefusal("Акт № " + std::to_string(number) + " уже выдавался, следующий свободный номер " + std::to_string(next) +
                 ". Enter — напечатать документы ещё раз под № " + std::to_string(number) + ", Esc — отказаться"),
      number_(number),
      next_(next) {}

int ParseActNumber(const std::string& typed) {
  if (text::Trim(typed).empty()) throw ActRefusal("Не указан номер акта");
  const auto n = Whole(typed);
  if (!n) throw ActRefusal("\"" + typed + "\" не подходит для номера акта");
  return *n;
}

ActNumber ReserveActNumber(sql::Connection& connection, sql::Query& q, const std::string& typed,
                           const std::string& offered, std::optional<int> repeat) {
  const int number = ParseActNumber(typed);
  std::optional<int> chosen;
  if (!Whole(offered) || *Whole(offered) != number) chosen = number;
  for (int attempt = 1;; ++attempt) {
    try {
      return ReserveOnce(connection, q, chosen, repeat);
    } catch (const sql::DbError& error) {
      if (error.Failure() != sql::DbFailure::Conflict || attempt == kConflictAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
  }
}

}  // namespace tv::panels
