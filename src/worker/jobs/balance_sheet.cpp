// Balance sheet of legal entities (a line per budget) or individuals (a line per settlement), for the
// panel's month and selection, read into tables of the job's own.

#include <optional>

#include "program/menu_codes.h"
#include "worker/jobs/job_list.h"
#include "worker/summary_job.h"

namespace tv::jobs {

void BalanceSheet(program::Program& p) {
  using namespace worker;
  const SheetVariant variant = VariantOf(p, program::menu::kLegalBalanceSheet);
  const SummaryJob job = ReadSummaryJob(p, variant);
  data::Tables month;
  if (!LoadSelection(p, job, month)) return;
  const SummaryMonth figures(month, job.MonthEnd());
  SheetLines lines;
  if (variant == SheetVariant::Legal) {
    lines = BalanceSheetLines(variant, figures, AccountGrouping(month.KartMemTable, "raion", job.budgets), std::nullopt);
  } else {
    const AccountGrouping groups(month.KartMemTable, "np", job.settlements);
    // The opening balances are the previous month's closing ones; the first month has only its own rows.
    data::Tables previous;
    std::optional<std::vector<BalanceSplit>> opening;
    if (LoadPreviousSelection(p, job, previous))
      opening = BalancesByGroup(previous.KartMemTable, AccountGrouping(previous.KartMemTable, "np", job.settlements));
    lines = BalanceSheetLines(variant, figures, groups, opening);
  }
  lines.notes.insert(lines.notes.begin(), figures.Notes().begin(), figures.Notes().end());
  WriteSummary(p, kBalanceSheetTemplate,
               job.Frame("Итоговая ведомость за ", variant == SheetVariant::Legal ? kBudgetCaption : kSettlementCaption),
               std::move(lines));
}

}  // namespace tv::jobs
