#pragma once
// The job's copy of a month grouped by account, once: each table a job walks is read a single time and its
// records put under the account whose id they carry, so the job's pass over the accounts costs the month,
// not a filter of every table per account. Built on the copy the job loaded (month_data.h), never on the
// screen's tables.
//
//   data::Tables month;
//   const data::PeriodCode open = LoadPeriods(q, month);
//   LoadMonthTables(q, open, month, bases);
//   MonthGroups groups(month, {"nach", "saldo", "counts"});
//   for (size_t a = 0; a < groups.AccountCount(); ++a)
//     for (int rec : groups.Rows("nach", a)) ... month.nachMemTable.At(rec, column) ...

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "billing/account_groups.h"
#include "data/tables.h"

namespace tv::worker {

class MonthGroups {
 public:
  // The accounts are KartMemTable's rows in table order; bases name month tables (month_data.h). The
  // tables are grouped as they stand: the caller leaves them unfiltered while the groups are used.
  MonthGroups(data::Tables& month, std::initializer_list<std::string_view> bases);

  size_t AccountCount() const { return ids_.size(); }
  const std::string& Id(size_t account) const { return ids_[account]; }
  // The records (1-based, table order) of the table `base` whose id is the id of the account at place
  // `account` of KartMemTable (0-based); accounts sharing an id share their rows.
  std::span<const int> Rows(std::string_view base, size_t account) const;

 private:
  std::vector<std::string> ids_;
  billing::AccountSlots slots_;
  std::vector<std::pair<std::string, std::unique_ptr<billing::RecordGroups>>> groups_;
};

}  // namespace tv::worker
