#pragma once
// What the month's summary sheets (balance, realisation, meters, imbalance) know of each selected
// account, from one grouped pass over the job's own copy of the selected month: its balance rows by sign,
// its charges by charge kind, its payments by group and its meters' validity. The sheets then add the
// accounts up by their group (a budget or a settlement) and never filter a table per account.
//
//   worker::SummaryMonth m(tables, month_end);       // tables.KartMemTable holds the selection
//   worker::AccountGrouping g(tables.KartMemTable, "np", settlements);
//   for (size_t a = 0; a < m.Accounts().size(); ++a) ... m.Accounts()[a].charges[kKindOthers] ... g.Of(a)

#include <array>
#include <tuple>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/reference_rows.h"
#include "data/tables.h"
#include "worker/documents/group_sheet.h"

namespace tv::worker {

// The charge kinds as the sheets tell them apart: kind 1, kind 2 and every other one.
enum ChargeGroup { kKind1 = 0, kKind2 = 1, kKindOther = 2 };

struct AccountMonth {
  double opening_debt = 0;    // balance rows above zero
  double opening_credit = 0;  // the other balance rows
  std::array<double, 3> quantity{};  // charges by ChargeGroup
  std::array<double, 3> amount{};
  int charge_rows = 0;
  int consumed_rows = 0;         // charge rows whose quantity is not 0
  int positive_other_rows = 0;   // rows of kinds other than 2 with a positive quantity
  bool has_kind2 = false;        // a charge row of kind 2
  // Payments: the corrections (a negative amount or a correction kind) and the others, the service user's
  // included and without them; the service user's payments alone; positive money payments not his.
  double payments_corrections = 0, payments_other = 0;
  double own_corrections = 0, own_other = 0;
  double vned = 0;
  double money = 0;
  bool metered = false;  // a meter due after the month's last day
  double saldo = 0;      // the account's closing balance
};

class SummaryMonth {
 public:
  // month: KartMemTable (filtered to the selected accounts), saldo, nach, Plat and counts of the selected
  // month; month_end: its last day.
  SummaryMonth(data::Tables& month, std::chrono::year_month_day month_end);

  // The selected accounts in table order.
  const std::vector<AccountMonth>& Accounts() const { return accounts_; }
  // Rows that could not be read and how they were taken, for the operator.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::vector<AccountMonth> accounts_;
  std::vector<std::string> notes_;
};

// The selected accounts put under the listed groups by a column of the account table (budget "raion" or
// settlement "np"); an account that belongs to none of them goes to one more group, "Прочие", so that
// the groups add up to the whole selection.
class AccountGrouping {
 public:
  AccountGrouping(MemTable& accounts, std::string_view column, const std::vector<cards::ReferenceRow>& listed);

  size_t Count() const { return names_.size(); }  // the listed groups and the others' group
  const std::string& Name(size_t group) const { return names_[group]; }
  size_t Of(size_t account) const { return group_of_[account]; }
  size_t Members(size_t group) const { return members_[group]; }
  bool IsOthers(size_t group) const { return group + 1 == names_.size(); }

 private:
  std::vector<std::string> names_;
  std::vector<size_t> group_of_;
  std::vector<size_t> members_;
};

// The rows of a reference book whose name begins with the typed text; every row when the text is empty
// or matches none (the selection widens then too).
std::vector<cards::ReferenceRow> ListedGroups(const MemTable& book, const std::string& typed);

}  // namespace tv::worker
