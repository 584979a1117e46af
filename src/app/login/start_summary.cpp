#include "app/login/start_summary.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/os/workstation_format.h"

namespace tv::login {

namespace {

// The payment kinds that correct the balance rather than pay it.
constexpr std::array<const char*, 5> kCorrectionKinds = {"б", "и", "к", "п", "ф"};

// The single value of a SUM statement; nothing when it fails or the sum is empty.
std::optional<double> Sum(sql::Query& query, const sql::Statement& statement) {
  try {
    const ResultSet rows = query.Select(statement);
    if (rows.rows.empty() || rows.rows[0].empty()) return std::nullopt;
    return rows.rows[0][0].AsNumber();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Rubles(double sum) { return os::FormatMoney(sum) + " руб."; }

// head + the five kinds' comparisons joined by `join` ("(pr_sub=?) or (pr_sub=?) ...") + ")", with the
// kinds as the values.
sql::Statement KindCondition(const std::string& head, const char* compare, const char* join) {
  sql::Statement s{head, {}};
  for (size_t i = 0; i < kCorrectionKinds.size(); ++i) {
    if (i > 0) s.text += join;
    s.text += compare;
    s.params.emplace_back(kCorrectionKinds[i]);
  }
  s.text += ")";
  return s;
}

}  // namespace

std::string ChargesSummary(sql::Query& query, MemTable& kinds, const data::PeriodCode& month) {
  std::vector<std::pair<std::string, std::string>> kind_rows;  // id, name
  {
    auto hold = kinds.Hold();
    for (kinds.First(); !kinds.Eof(); kinds.Next())
      kind_rows.emplace_back(kinds.FieldByName("id").AsString(), kinds.FieldByName("name").AsString());
  }
  std::string text;
  for (const auto& [id, name] : kind_rows) {
    const auto sum = Sum(query, {"SELECT SUM(summa) FROM " + month.Table("nach") + " WHERE  pr_nach=?", {Value(id)}});
    if (!sum || *sum <= 0) continue;
    if (!text.empty()) text += "\n\n";
    text += name + " начислено: \n" + Rubles(*sum);
  }
  return text;
}

std::string PaymentsSummary(sql::Query& query, const data::PeriodCode& month) {
  const std::string from = "SELECT SUM(summa) FROM " + month.Table("Plat");
  std::string text;
  const auto paid = Sum(query, KindCondition(from + " WHERE  (", "(pr_sub<>?)", " and "));
  if (!paid) return text;
  text += "\n\nОплачено: \n" + Rubles(*paid) + " ";
  const auto corrected = Sum(query, KindCondition(from + " WHERE  (", "(pr_sub=?)", " or "));
  if (!corrected) return text;
  text += "\n\nИзменено: \n" + Rubles(*corrected) + " ";
  return text;
}

StartSummary ReadStartSummary(sql::Query& query, MemTable& kinds, const data::PeriodCode& month) {
  return {ChargesSummary(query, kinds, month), PaymentsSummary(query, month)};
}

}  // namespace tv::login
