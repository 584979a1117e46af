/*
 * Holds the open month's period row with an update that changes nothing, then reads which month is
 * open.
 */
#include "data/open_month_hold.h"

#include <string>

#include "platform/text/text.h"

namespace tv::data {

bool HoldMonthIfOpen(sql::Query& q, std::string_view month) {
  // The update is made before the read, so a closing committed meanwhile throws a conflict here.
  q.Execute({"update period set per = per where per = ?", {Value(std::string(month))}});
  return text::EqualNoCase(StoredOpenMonth(q), month);
}

std::string HoldOpenMonth(sql::Query& q) {
  q.Execute({"update period set per = per where id = (select max(id) from period)", {}});
  return StoredOpenMonth(q);
}

std::string StoredOpenMonth(sql::Query& q) {
  const ResultSet last = q.Select({"select per from period where id = (select max(id) from period)", {}});
  // The stored value is trimmed, so a padded per still compares equal.
  return last.rows.empty() ? std::string() : std::string(text::Trim(last.rows[0][0].AsText()));
}

}  // namespace tv::data
