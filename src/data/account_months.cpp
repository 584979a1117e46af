/*
 * Reads one account's month tables into tables owned by each AccountMonth, away from the screen's.
 * ReadAccountMonths walks the months in order. For each part asked, Describe supplies the month
 * table's base name and whether to filter by account. The rows of the built SELECT are loaded into
 * the member Part returns, and charges and balances are re-indexed by pr_nach. ReadPeriods and
 * PeriodsFrom supply the month list.
 */
#include "data/account_months.h"

#include <stdexcept>

#include "platform/text/text.h"

namespace tv::data {

namespace {

// One row per part: the base name that PeriodCode::Table turns into the month's table, and whether
// only rows with the account's ID are read.
struct PartTable {
  MonthPart part;
  const char* base;
  bool account_rows;
};

constexpr PartTable kParts[] = {
    {MonthPart::Kart, "kart", true},     {MonthPart::Saldo, "saldo", true},   {MonthPart::Nach, "nach", true},
    {MonthPart::Plat, "Plat", true},     {MonthPart::Counts, "counts", true}, {MonthPart::KartU, "kart_u", true},
    {MonthPart::Tarif, "tarif", false},  {MonthPart::Udob, "udob", false},
};

// Linear search of kParts. A new MonthPart needs a row there as well as a case in Part, or it
// throws here.
const PartTable& Describe(MonthPart part) {
  for (const PartTable& p : kParts)
    if (p.part == part) return p;
  throw std::invalid_argument("no month part");
}

}  // namespace

MemTable& AccountMonth::Part(MonthPart part) {
  switch (part) {
    case MonthPart::Kart: return kart;
    case MonthPart::Saldo: return saldo;
    case MonthPart::Nach: return nach;
    case MonthPart::Plat: return plat;
    case MonthPart::Counts: return counts;
    case MonthPart::KartU: return kart_u;
    case MonthPart::Tarif: return tarif;
    case MonthPart::Udob: return udob;
  }
  throw std::invalid_argument("no month part");
}

std::vector<PeriodCode> ReadPeriods(sql::Query& q) {
  std::vector<PeriodCode> periods;
  for (const auto& row : q.Select({"select per from period order by ID", {}}).rows)
    periods.push_back(PeriodCode::Require(std::string(text::Trim(row[0].AsText()))));
  return periods;
}

AccountMonths ReadAccountMonths(sql::Query& q, const std::string& account_id, const std::vector<PeriodCode>& months,
                                std::span<const MonthPart> parts) {
  AccountMonths read;
  for (const PeriodCode& month : months) {
    auto m = std::make_unique<AccountMonth>(month);
    for (MonthPart part : parts) {
      const PartTable& d = Describe(part);
      sql::Statement s{"SELECT * FROM " + month.Table(d.base), {}};
      if (d.account_rows) {
        s.text += " where ID = ?";
        s.params.push_back(Value(account_id));
      }
      MemTable& table = m->Part(part);
      // The cursor is dropped right after its rows are loaded, before the next part's statement is
      // opened.
      auto cursor = q.Open(s);
      table.LoadFrom(*cursor);
      cursor.reset();
      if (part == MonthPart::Nach || part == MonthPart::Saldo) table.SetIndexFieldNames("pr_nach");
      table.First();
    }
    read.push_back(std::move(m));
  }
  return read;
}

// Cuts at the first match only, without assuming order. Indexes 10, 12, 11 with from = 11 give 12,
// 11.
std::vector<PeriodCode> PeriodsFrom(const std::vector<PeriodCode>& periods, int from) {
  for (size_t i = 0; i < periods.size(); ++i)
    if (MonthIndex(periods[i]) >= from) return {periods.begin() + static_cast<long>(i), periods.end()};
  return {};
}

}  // namespace tv::data
