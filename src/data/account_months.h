#pragma once
// One account over several months, read into tables of the reader's own: its rows of each month's tables
// by the indexed "where ID = ?" read, and the month's whole tariff and norm books. Closed months read the
// same way as the open one, and the screen's tables, filters and selected month stay as they are.
//
//   const auto periods = data::ReadPeriods(q);                      // in the period table's order
//   auto months = data::ReadAccountMonths(q, "1", {periods[3], periods[4]}, data::kDetailTables);

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"

namespace tv::data {

// The month tables a reader may ask for: the account's own rows of each and the month's whole books.
enum class MonthPart { Kart, Saldo, Nach, Plat, Counts, KartU, Tarif, Udob };

struct AccountMonth {
  explicit AccountMonth(PeriodCode m) : month(std::move(m)) {}
  PeriodCode month;
  // The account's rows; the charges and balances ordered by charge kind, as the screen's twins are.
  MemTable kart{"kart"}, saldo{"saldo"}, nach{"nach"}, plat{"plat"}, counts{"counts"}, kart_u{"kart_u"};
  // Every row of the month.
  MemTable tarif{"tarif"}, udob{"udob"};
  MemTable& Part(MonthPart part);
};

using AccountMonths = std::vector<std::unique_ptr<AccountMonth>>;

// Every listed month in the period table's order (by id); a row whose code is no period code throws.
std::vector<PeriodCode> ReadPeriods(sql::Query& q);

// The parts asked for of each month, in the months' order. Database errors reach the caller.
AccountMonths ReadAccountMonths(sql::Query& q, const std::string& account_id, const std::vector<PeriodCode>& months,
                                std::span<const MonthPart> parts);

// The periods from the first whose month is not before `from` up to the end of the list, in list order;
// empty when none is. `from` and the months compare as month indexes (year * 12 + month - 1).
std::vector<PeriodCode> PeriodsFrom(const std::vector<PeriodCode>& periods, int from);
inline int MonthIndex(const PeriodCode& p) { return p.Year() * 12 + p.Month() - 1; }

}  // namespace tv::data
