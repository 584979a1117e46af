/*
 * Adds each row a filter accepts into the totals and id lists of the report active on the
 * filtering thread, case by case for that report's job. The account tables' hook builds
 * kartfilter, and most of the other hooks count only rows whose id kartfilter already holds. So
 * within one report the accounts must be filtered before them. The meter hook puts into
 * kartfilter1 the accounts whose meters are due past the month, which the charge hook reads as
 * metered. For the verification job it also fills kartfilter2, which the account hook reads, so
 * the meters come first there. Every hook returns true.
 */
#include "panels/filter_hooks.h"

#include <array>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/service_user.h"
#include "panels/hook_row.h"

namespace tv::panels {
namespace {

// Payment kinds that correct a balance without money changing hands.
constexpr std::array<std::string_view, 5> kCorrections = {"б", "и", "к", "п", "ф"};
// Payments that reached the supplier's accounts (cash desk, post, settlement centre, bank, transfer).
constexpr std::array<std::string_view, 5> kMoneyKinds = {"о", "г", "ю", "в", "н"};
constexpr std::string_view kControllerKind = "а";
// The charge kind whose quantities and sums documents show apart (sewerage).
constexpr double kSeparateKind = 2;

bool OneOf(std::string_view value, const std::array<std::string_view, 5>& set) {
  for (std::string_view s : set)
    if (value == s) return true;
  return false;
}

bool JobIn(const Report& r, std::initializer_list<int> jobs) {
  for (int j : jobs)
    if (r.Job() == j) return true;
  return false;
}

// Balances above zero go to `above`, every other one (zero included) to `rest`.
void SplitBySign(double amount, double& above, double& rest) { (amount > 0 ? above : rest) += amount; }

void AccountRow(Report& r, const HookRow& row) {
  // The id first: the cells are then read in the order they lie in the row.
  const std::string id = r.InJob() ? row.Text("id") : std::string();
  // Walk-around and reindexing take only the ids. Every other job, inside a job or not, adds
  // residents and splits the balance: a saldo of 150 goes to sss, and -20 or 0 goes to sss2.
  if (!JobIn(r, {job::kIndividualWalkAround, job::kReindexing})) {
    r.totals.ttt += row.Number("k_chel");
    SplitBySign(row.Number("saldo"), r.totals.sss, r.totals.sss2);
  }
  if (!r.InJob()) return;
  // kartfilter2 already holds the meters' ids, so kartfilter1 gets the selected accounts that have
  // a meter.
  if (r.Job() == job::kVerificationDeadlines && r.kartfilter2.Contains(id)) r.kartfilter1.Append(id);
  r.kartfilter.Append(id);
}

void CounterAccountRow(Report& r, const HookRow& row) {
  if (r.Job() == job::kIndividualWalkAround) return;
  SplitBySign(row.Number("saldo"), r.totals.sss3, r.totals.sss4);
}

// Counts each service row of a selected account. The residents come from the account found
// case-insensitively in KartMemTable; when none is found, only the count and koif are added.
void ServiceRow(Report& r, const HookRow& row, MemTable& accounts) {
  if (r.Job() != job::kAmenities) return;
  const std::string id = row.Text("id");
  if (!r.kartfilter.Contains(id)) return;
  r.totals.nachkol += 1;
  if (accounts.Locate("id", {Value(id)}, {.caseInsensitive = true})) r.totals.ttt += HookRow(accounts).Number("k_chel");
  r.totals.nachsumma += row.Number("koif");
}

void MeterRow(Report& r, const HookRow& row) {
  const std::string id = row.Text("id");
  // Runs only when there is a month end. An unreadable vm_dk reads as none and keeps the account
  // out of kartfilter1.
  if (r.MonthEnd() && r.kartfilter.Contains(id)) {
    const auto due = row.Date("vm_dk");
    if (due && *due > *r.MonthEnd()) r.kartfilter1.Append(id);
  }
  if (r.Job() == job::kVerificationDeadlines) r.kartfilter2.Append(id);
}

void ChargeRow(Report& r, const HookRow& row) {
  Accumulators& a = r.totals;
  const double kol = row.Number("kol");
  const double summa = row.Number("summa");
  // These jobs take every row, selected or not, and stop here.
  switch (r.Job()) {
    case job::kIndividualWalkAround:
      a.nachsumma += summa;
      return;
    case job::kCashDeskExport:
    case job::kStateSystemUpload:
      a.nachkol += kol;
      a.nachsumma += summa;
      return;
    case job::kSalary:
      a.nachkol += kol;
      return;
    default:
      break;
  }
  if (JobIn(r, {job::kBalanceSheet, job::kRealisation, job::kImbalance})) {
    const std::string id = row.Text("id");
    if (r.kartfilter.Contains(id)) {
      // Kind 2 goes to kartfilter2 and the separate c sums; every other kind goes to kartfilter1
      // and the main sums. nachkolnach counts the rows with a positive quantity.
      if (row.Number("pr_nach") != kSeparateKind) {
        r.kartfilter1.Append(id);
        a.nachkol += kol;
        a.nachsumma += summa;
        if (kol > 0) a.nachkolnach += 1;
      } else {
        r.kartfilter2.Append(id);
        a.nachkolc += kol;
        a.nachsummac += summa;
      }
    }
    // This runs after the append above and outside the selection test. So an imbalance row of kind
    // 2 for a selected id also adds its sum to sss2.
    if (r.Job() == job::kImbalance && r.kartfilter2.Contains(id)) a.sss2 += summa;
  } else if (r.Job() == job::kMeterRealisation) {
    const std::string id = row.Text("id");
    if (!r.kartfilter.Contains(id)) return;
    const bool metered = r.kartfilter1.Contains(id);
    if (row.Number("pr_nach") != kSeparateKind) {
      (metered ? a.countskol : a.nachkol) += kol;
      (metered ? a.countsumma : a.nachsumma) += summa;
    } else {
      (metered ? a.countskolc : a.nachkolc) += kol;
      (metered ? a.countsummac : a.nachsummac) += summa;
    }
  }
}

void PaymentRow(Report& r, const HookRow& row) {
  if (!JobIn(r, {job::kBalanceSheet, job::kRealisation, job::kSalary, job::kPaymentRegister,
                 job::kMeterRealisation, job::kImbalance}))
    return;
  if (!r.kartfilter.Contains(row.Text("id"))) return;
  Accumulators& a = r.totals;
  const double summa = row.Number("summa");
  const std::string kind = row.Text("pr_sub");
  // The service user's payments only lower Vnednachsumma, and not in the register or salary jobs.
  // Realisation and meter realisation take nothing else from this hook.
  if (row.Text("RAB_M") == data::kServiceUser) {
    if (r.Job() != job::kPaymentRegister && r.Job() != job::kSalary) a.Vnednachsumma -= summa;
    return;
  }
  switch (r.Job()) {
    case job::kPaymentRegister:
      a.platop += summa;
      break;
    case job::kImbalance:
      // Only positive payments of a non-correction kind count: ids in kartfilter2 add to platop,
      // the others to platkor.
      if (summa > 0 && !OneOf(kind, kCorrections)) (r.kartfilter2.Contains(row.Text("id")) ? a.platop : a.platkor) += summa;
      break;
    case job::kSalary:
      AddSalaryPayment(a, kind, summa);
      break;
    // Example: 100 of kind "о" goes to platop. -100 of the same kind, or any sum of a correction
    // kind, goes to platkor.
    case job::kBalanceSheet:
      (summa < 0 || OneOf(kind, kCorrections) ? a.platkor : a.platop) += summa;
      break;
    default:
      break;
  }
}

void BalanceRow(Report& r, const HookRow& row) {
  Accumulators& a = r.totals;
  switch (r.Job()) {
    case job::kCashDeskExport:
      // Cash desk export adds every balance row here, whatever its sign or selection; the twin
      // table's rows go to saldodeb.
      a.saldokred += row.Number("summa");
      break;
    case job::kAmenities:
      if (r.kartfilter.Contains(row.Text("id"))) SplitBySign(row.Number("summa"), a.saldodeb, a.saldokred);
      break;
    case job::kAccountDetail:
      SplitBySign(row.Number("summa"), a.saldodeb, a.saldokred);
      break;
    default:
      break;
  }
}

void BalanceTwinRow(Report& r, const HookRow& row) {
  Accumulators& a = r.totals;
  if (r.Job() == job::kCashDeskExport) {
    a.saldodeb += row.Number("summa");
  } else if (r.Job() == job::kBalanceSheet && r.kartfilter.Contains(row.Text("id"))) {
    SplitBySign(row.Number("summa"), a.saldodeb, a.saldokred);
  }
}

}  // namespace

void AddSalaryPayment(Accumulators& a, std::string_view kind, double summa) {
  // A payment and its reversal cancel out in the sums and in the counts.
  if (summa == 0) return;
  // Example: 200 of kind "о" adds 200 to platop and 1 to platkol2. A kind in neither group changes
  // nothing.
  if (kind == kControllerKind) {
    a.platkor += summa;
    a.platkol1 += summa > 0 ? 1 : -1;
  } else if (OneOf(kind, kMoneyKinds)) {
    a.platop += summa;
    a.platkol2 += summa > 0 ? 1 : -1;
  }
}

void InstallFilterHooks(data::Tables& t) {
  // Each table's hook keeps the columns it reads; the table is held while its hook runs.
  auto hook = [](auto fill) {
    // Each hook gets its own column cache, shared by the copies of its closure. With no active
    // report the row is ignored.
    return [fill, columns = std::make_shared<HookColumns>()](MemTable& table) {
      if (Report* r = Report::Active()) fill(*r, HookRow(table, columns.get()));
      return true;
    };
  };
  t.KartMemTable.SetOnFilterRecord(hook(AccountRow));
  t.kartsMemTable.SetOnFilterRecord(hook(AccountRow));
  t.kartdMemTable.SetOnFilterRecord(hook(CounterAccountRow));
  // KartMemTable is captured by reference, so the tables must outlive the hooks.
  t.kart_uMemTable.SetOnFilterRecord(
      hook([&accounts = t.KartMemTable](Report& r, const HookRow& row) { ServiceRow(r, row, accounts); }));
  t.countstMemTable.SetOnFilterRecord(hook(MeterRow));
  t.nachtMemTable.SetOnFilterRecord(hook(ChargeRow));
  t.plattMemTable.SetOnFilterRecord(hook(PaymentRow));
  t.saldoMemTable.SetOnFilterRecord(hook(BalanceRow));
  t.saldotMemTable.SetOnFilterRecord(hook(BalanceTwinRow));
}

}  // namespace tv::panels

namespace tv::panels {

bool IsCorrectionKind(std::string_view kind) { return OneOf(kind, kCorrections); }

}  // namespace tv::panels
