#include "worker/documents/summary_sheets.h"

#include <utility>

#include "billing/row_reader.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "worker/documents/vned_share.h"

namespace tv::worker {
namespace {

// a × 100 / b, or 0 when b is 0 (nothing to take a share of).
double Percent(double a, double b) { return os::Round(b, 6) == 0 ? 0 : a * 100 / b; }

// The lines as they are written: each figure rounded to its column's decimals, and the total line the
// signed sum of the figures shown, so that the lines add up to it.
class LineTable {
 public:
  explicit LineTable(std::vector<int> decimals) : decimals_(std::move(decimals)), total_(decimals_.size(), 0) {}

  // The figures as the cells show them, rounded; the caller may compute further columns from them.
  std::vector<double> Shown(std::vector<double> values) const {
    for (size_t c = 0; c < values.size(); ++c) values[c] = os::Round(values[c], decimals_[c]);
    return values;
  }
  void Add(const std::string& name, const std::vector<double>& values) {
    const std::vector<double> shown = Shown(values);
    for (size_t c = 0; c < shown.size(); ++c) os::AddExact(total_[c], shown[c], decimals_[c]);
    out_.lines.push_back({name, Format(shown)});
  }
  // A column of the total computed from the total's other columns rather than summed.
  std::vector<double>& Total() { return total_; }
  void Note(std::string note) { out_.notes.push_back(std::move(note)); }
  SheetLines Finish() {
    out_.total = Format(Shown(total_));
    return std::move(out_);
  }

 private:
  std::vector<std::string> Format(const std::vector<double>& values) const {
    std::vector<std::string> cells;
    for (size_t c = 0; c < values.size(); ++c)
      cells.push_back(os::FormatFloat(decimals_[c] == 3 ? "0.000" : "0.00", values[c]));
    return cells;
  }
  std::vector<int> decimals_;
  std::vector<double> total_;
  SheetLines out_;
};

// Each group's accounts summed.
std::vector<AccountMonth> SumByGroup(const SummaryMonth& month, const AccountGrouping& groups) {
  std::vector<AccountMonth> sums(groups.Count());
  const auto& accounts = month.Accounts();
  for (size_t a = 0; a < accounts.size(); ++a) {
    const AccountMonth& m = accounts[a];
    AccountMonth& s = sums[groups.Of(a)];
    os::AddExact(s.opening_debt, m.opening_debt, 2);
    os::AddExact(s.opening_credit, m.opening_credit, 2);
    for (int k = 0; k < 3; ++k) {
      os::AddExact(s.quantity[k], m.quantity[k], 3);
      os::AddExact(s.amount[k], m.amount[k], 2);
    }
    s.charge_rows += m.charge_rows;
    s.positive_other_rows += m.positive_other_rows;
    os::AddExact(s.payments_corrections, m.payments_corrections, 2);
    os::AddExact(s.payments_other, m.payments_other, 2);
    os::AddExact(s.own_corrections, m.own_corrections, 2);
    os::AddExact(s.own_other, m.own_other, 2);
    os::AddExact(s.vned, m.vned, 2);
    os::AddExact(s.money, m.money, 2);
  }
  return sums;
}

// Column 13 of the imbalance: the part of the charges (columns 8 and 9) that the payments (10 and 11)
// leave uncovered, in percent; 0 without charges.
double Uncovered(const std::vector<double>& c) {
  const double charged = c[2] + c[3];
  return os::Round(charged, 2) == 0 ? 0 : 100 - (c[4] + c[5]) * 100 / charged;
}

// Whether a group has a line: the legal entities' budgets always (a budget without accounts shows
// zeros), the others' group and the settlements only with selected accounts.
bool Shows(const AccountGrouping& groups, size_t g, bool every_listed) {
  return groups.Members(g) > 0 || (every_listed && !groups.IsOthers(g));
}

// The service user's payments shared between the two groups of charge kinds, or nothing with a note when
// the charges cancel out.
VnedShare Share(LineTable& table, const std::string& group, double vned, KindFigures others, KindFigures kind2) {
  const VnedShare share = ShareOfVned(vned, others, kind2);
  if (share.unshared)
    table.Note(group + ": платежи Vned (" + os::FormatFloat("0.00", vned) +
               ") не вычтены из начислений: начисления в сумме равны нулю");
  return share;
}

}  // namespace

std::vector<BalanceSplit> BalancesByGroup(MemTable& accounts, const AccountGrouping& grouping) {
  std::vector<BalanceSplit> split(grouping.Count());
  auto hold = accounts.Hold();
  const billing::RowReader reader(accounts, {"saldo"});
  for (int rec = 1; rec <= reader.Count(); ++rec) {
    const double saldo = reader.Number(rec, 0);
    BalanceSplit& s = split[grouping.Of(static_cast<size_t>(rec - 1))];
    os::AddExact(saldo > 0 ? s.debt : s.credit, saldo, 2);
  }
  return split;
}

SheetLines BalanceSheetLines(SheetVariant variant, const SummaryMonth& month, const AccountGrouping& groups,
                             const std::optional<std::vector<BalanceSplit>>& previous) {
  const bool legal = variant == SheetVariant::Legal;
  LineTable table(legal ? std::vector<int>{2, 2, 3, 3, 2, 2, 2, 2, 2, 2} : std::vector<int>(10, 2));
  const std::vector<AccountMonth> sums = SumByGroup(month, groups);
  // The closing balances by sign: computed from the month's rows for legal entities, the accounts' own
  // balances for individuals.
  std::vector<BalanceSplit> closing(groups.Count());
  const auto& accounts = month.Accounts();
  for (size_t a = 0; a < accounts.size(); ++a) {
    const AccountMonth& m = accounts[a];
    const double b = legal ? m.opening_debt + m.opening_credit + m.amount[kKind1] + m.amount[kKind2] +
                                 m.amount[kKindOther] - m.payments_corrections - m.payments_other
                           : m.saldo;
    os::AddExact(b > 0 ? closing[groups.Of(a)].debt : closing[groups.Of(a)].credit, b, 2);
  }
  for (size_t g = 0; g < groups.Count(); ++g) {
    if (!Shows(groups, g, legal)) continue;
    const AccountMonth& s = sums[g];
    if (legal) {
      table.Add(groups.Name(g), {s.opening_debt, s.opening_credit, s.quantity[kKind1], s.quantity[kKind2],
                                 s.amount[kKind1], s.amount[kKind2], s.payments_corrections, s.payments_other,
                                 closing[g].debt, closing[g].credit});
      continue;
    }
    const BalanceSplit opening = previous ? (*previous)[g] : BalanceSplit{s.opening_debt, s.opening_credit};
    const KindFigures others{s.quantity[kKind1] + s.quantity[kKindOther], s.amount[kKind1] + s.amount[kKindOther]};
    const KindFigures kind2{s.quantity[kKind2], s.amount[kKind2]};
    const VnedShare share = Share(table, groups.Name(g), s.vned, others, kind2);
    table.Add(groups.Name(g), {opening.debt, opening.credit, others.quantity - share.others.quantity,
                               kind2.quantity - share.kind2.quantity, others.amount - share.others.amount,
                               kind2.amount - share.kind2.amount, s.own_corrections, s.own_other, closing[g].debt,
                               closing[g].credit});
  }
  return table.Finish();
}

SheetLines RealisationLines(SheetVariant variant, const SummaryMonth& month, const AccountGrouping& groups,
                            int month_accounts) {
  const bool legal = variant == SheetVariant::Legal;
  LineTable table(legal ? std::vector<int>{3, 3, 2, 2, 2, 2} : std::vector<int>(6, 2));
  const std::vector<AccountMonth> sums = SumByGroup(month, groups);
  if (legal) {
    // The accounts with charge rows, and those of them whose rows all have a quantity of 0.
    std::vector<int> counted(groups.Count(), 0), idle(groups.Count(), 0);
    const auto& accounts = month.Accounts();
    for (size_t a = 0; a < accounts.size(); ++a) {
      if (accounts[a].charge_rows == 0) continue;
      ++counted[groups.Of(a)];
      if (accounts[a].consumed_rows == 0) ++idle[groups.Of(a)];
    }
    int all_counted = 0, all_idle = 0;
    for (size_t g = 0; g < groups.Count(); ++g) {
      if (!Shows(groups, g, true)) continue;
      const AccountMonth& s = sums[g];
      std::vector<double> shown = table.Shown({s.quantity[kKind1], s.quantity[kKind2], s.amount[kKind1],
                                               s.amount[kKind2], Percent(idle[g], counted[g]), 0});
      shown[5] = shown[2] + shown[3];
      table.Add(groups.Name(g), shown);
      all_counted += counted[g];
      all_idle += idle[g];
    }
    // The share of idle accounts is taken of all the counted ones, not summed.
    table.Total()[4] = Percent(all_idle, all_counted);
    return table.Finish();
  }
  double with_consumption = 0;
  for (size_t g = 0; g < groups.Count(); ++g) {
    if (!Shows(groups, g, false)) continue;
    const AccountMonth& s = sums[g];
    const KindFigures others{s.quantity[kKind1] + s.quantity[kKindOther], s.amount[kKind1] + s.amount[kKindOther]};
    const KindFigures kind2{s.quantity[kKind2], s.amount[kKind2]};
    const VnedShare share = Share(table, groups.Name(g), s.vned, others, kind2);
    const std::vector<double> shown =
        table.Shown({others.quantity - share.others.quantity, kind2.quantity - share.kind2.quantity,
                     others.amount - share.others.amount, kind2.amount - share.kind2.amount,
                     Percent(s.positive_other_rows, static_cast<double>(groups.Members(g))), 0});
    table.Add(groups.Name(g), {shown[0], shown[1], shown[2], shown[3], shown[4], shown[2] + shown[3]});
    with_consumption += s.positive_other_rows;
  }
  // The total's share is taken of every account of the month, selected or not.
  table.Total()[4] = Percent(with_consumption, month_accounts);
  return table.Finish();
}

SheetLines MeterRealisationLines(const SummaryMonth& month, const AccountGrouping& groups) {
  LineTable table(std::vector<int>(9, 2));
  // Per group: the metered accounts' charges and the others', each as kinds other than 2 and kind 2.
  struct Split {
    KindFigures metered, metered2, other, other2;
    double vned = 0;
  };
  std::vector<Split> sums(groups.Count());
  const auto& accounts = month.Accounts();
  for (size_t a = 0; a < accounts.size(); ++a) {
    const AccountMonth& m = accounts[a];
    Split& s = sums[groups.Of(a)];
    KindFigures& others = m.metered ? s.metered : s.other;
    KindFigures& kind2 = m.metered ? s.metered2 : s.other2;
    os::AddExact(others.quantity, m.quantity[kKind1] + m.quantity[kKindOther], 3);
    os::AddExact(others.amount, m.amount[kKind1] + m.amount[kKindOther], 2);
    os::AddExact(kind2.quantity, m.quantity[kKind2], 3);
    os::AddExact(kind2.amount, m.amount[kKind2], 2);
    os::AddExact(s.vned, m.vned, 2);
  }
  for (size_t g = 0; g < groups.Count(); ++g) {
    if (!Shows(groups, g, false)) continue;
    const Split& s = sums[g];
    // The share is taken of both groups' charges and off the metered columns only.
    const VnedShare share =
        Share(table, groups.Name(g), s.vned, {s.metered.quantity + s.other.quantity, s.metered.amount + s.other.amount},
              {s.metered2.quantity + s.other2.quantity, s.metered2.amount + s.other2.amount});
    const double all = s.metered.amount + s.metered2.amount + s.other.amount + s.other2.amount;
    table.Add(groups.Name(g), {s.metered.quantity - share.others.quantity, s.metered2.quantity - share.kind2.quantity,
                               s.other.quantity, s.other2.quantity, s.metered.amount - share.others.amount,
                               s.metered2.amount - share.kind2.amount, s.other.amount, s.other2.amount,
                               all - share.others.amount - share.kind2.amount});
  }
  return table.Finish();
}

SheetLines ImbalanceLines(const SummaryMonth& month, const AccountGrouping& groups) {
  LineTable table(std::vector<int>(8, 2));
  struct Split {
    KindFigures others, kind2;
    double kind2_accounts_charges = 0;  // every charge of the accounts with a kind-2 charge
    double kind2_money = 0, other_money = 0;
    double vned = 0;
  };
  std::vector<Split> sums(groups.Count());
  const auto& accounts = month.Accounts();
  for (size_t a = 0; a < accounts.size(); ++a) {
    const AccountMonth& m = accounts[a];
    Split& s = sums[groups.Of(a)];
    os::AddExact(s.others.quantity, m.quantity[kKind1] + m.quantity[kKindOther], 3);
    os::AddExact(s.others.amount, m.amount[kKind1] + m.amount[kKindOther], 2);
    os::AddExact(s.kind2.quantity, m.quantity[kKind2], 3);
    os::AddExact(s.kind2.amount, m.amount[kKind2], 2);
    if (m.has_kind2) {
      os::AddExact(s.kind2_accounts_charges, m.amount[kKind1] + m.amount[kKind2] + m.amount[kKindOther], 2);
      os::AddExact(s.kind2_money, m.money, 2);
    } else {
      os::AddExact(s.other_money, m.money, 2);
    }
    os::AddExact(s.vned, m.vned, 2);
  }
  for (size_t g = 0; g < groups.Count(); ++g) {
    if (!Shows(groups, g, false)) continue;
    const Split& s = sums[g];
    // The kind-2 part of the kind-2 accounts' charges, in percent, splits their payments.
    const double p = Percent(s.kind2.amount, s.kind2_accounts_charges);
    const std::vector<double> charged =
        table.Shown({s.others.quantity, s.kind2.quantity, s.others.amount, s.kind2.amount, 0, 0, 0, 0});
    const VnedShare share = Share(table, groups.Name(g), s.vned, {charged[0], charged[2]}, {charged[1], charged[3]});
    std::vector<double> c = table.Shown({charged[0] - share.others.quantity, charged[1] - share.kind2.quantity,
                                         charged[2] - share.others.amount, charged[3] - share.kind2.amount,
                                         s.kind2_money - s.kind2_money / 100 * p + s.other_money,
                                         s.kind2_money / 100 * p, 0, 0});
    c[6] = c[2] + c[3] - c[4] - c[5];
    c[7] = Uncovered(c);
    table.Add(groups.Name(g), c);
  }
  std::vector<double>& total = table.Total();
  total[7] = Uncovered(table.Shown(total));
  return table.Finish();
}

}  // namespace tv::worker
