#pragma once
// Month closing: the open month rolled into the next one. The nine tables of the new month and their
// indexes are created and committed first (the engine fills no table in the transaction that created
// it); every data step then runs in one transaction: the histories, the copies, the carried readings,
// the balances with the charges and payments, the recomputation of every account, the chart row and,
// last, the period row that makes the new month the open one. A failure rolls all of it back and drops
// the tables this run created, so the open month stays as it was and a second run starts clean.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/connections.h"
#include "data/period_code.h"
#include "data/tables.h"

namespace tv::worker {

// The closing's arithmetic, apart from the database.

// The twelve-month history with the oldest value dropped and the month's quantity appended as a whole
// number: "0,...,0,5," with 7.4 gives "0,...,5,7,".
std::string ShiftHistory(std::string_view graf, double quantity);

// The month's payments P spread over an account's balances (their sums, in order): in proportion to the
// balances, the last row taking the remainder; when the balances sum to zero, in equal shares of what
// is left. A negative P (refunds above payments) raises the balances. In whole kopecks: each row is
// rounded and the last takes what makes the rows add up to the balances less P in kopecks, so that the
// new month opens exactly where the account closed.
std::vector<double> SpreadPayments(const std::vector<double>& balances, double payments);
// The same with the account's closing balance in kopecks given, as the closing adds it up from all its
// rows (see ClosingSum): the rows add up to it.
std::vector<double> SpreadPayments(const std::vector<double>& balances, double payments, long long total);

// "Декабрь 2025": the month's name and year, as the chart table lists months.
std::string ChartMonth(const data::PeriodCode& month);

struct ClosingFigures {
  data::PeriodCode closed, opened;
  double nachmes = 0;  // charges carried into the balances
  double oplmes = 0;   // positive payments of the month
  int accounts = 0;
  // Told to the operator after the commit: kinds priced at 0 for a missing norm or tariff.
  std::vector<std::string> problems;
  // Told to the operator: what an earlier, interrupted closing had left and this one cleared first.
  std::string cleared;
};

// Where a test breaks the run: called with the name of each step once it is done ("copy" once both
// databases are copied beside them, "guard" once the closed
// month refuses other writers, "tables" once the new month's tables are made, then the data steps
// "history", "copies", "readings", "balances", "recompute", "proof" once the carry is proven, "chart").
using StepHook = std::function<void(std::string_view step)>;

// How long the closing waits for the transactions that are writing the closed month's tables when it
// starts; past it the closing is refused and makes nothing.
inline constexpr int kWritersWaitSeconds = 60;

// Closes the open month of the databases. held_open: the month the workstation shows as open; when
// another workstation has closed it meanwhile, or is closing it now, the run is refused (runtime_error
// with the operator's message) before anything is written. month receives the new month as the reload of the open
// month leaves it (periods on the last row, the eight month tables). Throws on failure, after the
// rollback and the cleanup.
ClosingFigures CloseMonth(data::Connections& db, const data::PeriodCode& held_open, data::Tables& month,
                          const StepHook& after_step = {}, int writers_wait_seconds = kWritersWaitSeconds);

// A closing cut off before its commit (the program killed, the power gone) leaves the open month's write
// guard and the next month's empty tables behind. A closing under way holds its lock on a live attachment;
// when nobody holds it, whatever a closing left is dropped, a database that a crash within a structure
// change damaged is rebuilt (see RepairStructureDamage), and the operator's note returned. A backup lock
// that a copy cut off left on a local database is ended too, with the lock held, since a closing under way
// holds its backup lock while it copies (see EndCutOffCopies). Nothing when there is
// nothing to tell or a closing is running. notes_folder: the workstation's folder, where a
// rebuild through a server keeps its note while it runs (see RestoreInPlaceOf).
std::optional<std::string> ClearInterruptedClosing(data::Connections& db, const std::filesystem::path& notes_folder);

}  // namespace tv::worker
