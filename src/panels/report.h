#pragma once
// The totals a document collects while it filters the in-memory tables: the sums and counts that the
// filter hooks add for the running job, and its lists of account ids.
//
// A report belongs to the one job (or search) that made it: the hooks add into the report bound to the
// thread that switches a filter on, so a search on the event thread or a counter on its own thread
// filtering at the same time never touches a job's totals.
//
//   panels::Report report(jobs::kBalanceSheet, month);
//   panels::ReportScope bound(report);     // the hooks of this thread now fill `report`
//   accounts.SetFiltered(true);            // ... report.totals.sss, report.kartfilter
//
// A thread without a bound report filters with no totals at all.

#include <chrono>
#include <optional>

#include "data/period_code.h"
#include "panels/id_list.h"

namespace tv::panels {

// The job codes whose filter passes have cases of their own.
namespace job {
inline constexpr int kNone = 0;  // filtering outside a job: the account search, the counters
inline constexpr int kIndividualWalkAround = 1;
inline constexpr int kBalanceSheet = 2;
inline constexpr int kRealisation = 3;
inline constexpr int kVerificationDeadlines = 4;
inline constexpr int kAccountDetail = 5;
inline constexpr int kCashDeskExport = 6;
inline constexpr int kSalary = 9;
inline constexpr int kPaymentRegister = 10;
inline constexpr int kMeterRealisation = 11;
inline constexpr int kImbalance = 13;
inline constexpr int kAmenities = 17;
inline constexpr int kReindexing = 33;
inline constexpr int kStateSystemUpload = 40;
}  // namespace job

struct Accumulators {
  double nachkol = 0;      // charge quantities; job 17: service rows
  double nachsumma = 0;    // charge amounts; job 17: service coefficients
  double nachkolc = 0;     // the same for charge kind 2
  double nachsummac = 0;
  double nachkolnach = 0;  // charge rows with a positive quantity
  double countskol = 0;    // charges of the accounts in kartfilter1 (kinds other than 2, then kind 2)
  double countsumma = 0;
  double countskolc = 0;
  double countsummac = 0;
  double platop = 0;  // payments of two groups of kinds, which differ by job
  double platkor = 0;
  double platkol1 = 0;  // numbers of payments in the groups of platkor and platop
  double platkol2 = 0;
  double Vnednachsumma = 0;  // minus the payments entered by the service user
  double saldodeb = 0;       // balance rows above zero; the others
  double saldokred = 0;
  double sss = 0;  // account balances above zero; the others (job 13: sss2 sums charges)
  double sss2 = 0;
  double sss3 = 0;  // the same over the counter's copy of the accounts
  double sss4 = 0;
  double ttt = 0;  // residents
};

class Report {
 public:
  // job: the code of the job that filters (job::kNone outside one). month: the month the job selected when
  // it started; the meters' verification test needs it.
  explicit Report(int job = job::kNone, std::optional<data::PeriodCode> month = std::nullopt);

  int Job() const { return job_; }
  bool InJob() const { return job_ != job::kNone; }
  // The last day of the selected month; nullopt without a month.
  const std::optional<std::chrono::year_month_day>& MonthEnd() const { return month_end_; }

  Accumulators totals;
  IdList kartfilter;  // the accounts of the selection, in the account table's index order
  IdList kartfilter1;
  IdList kartfilter2;

  // The report the hooks of the calling thread fill, or nullptr.
  static Report* Active();

 private:
  friend class ReportScope;
  int job_;
  std::optional<std::chrono::year_month_day> month_end_;
};

// Binds a report to the calling thread for its lifetime; the binding it replaced comes back afterwards.
class ReportScope {
 public:
  explicit ReportScope(Report& report);
  ~ReportScope();
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;

 private:
  Report* previous_;
};

}  // namespace tv::panels
