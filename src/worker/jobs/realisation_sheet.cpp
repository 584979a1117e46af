// Realisation sheet: the charged quantities and amounts of the two groups of charge kinds, a line per
// budget (legal entities) or settlement (individuals).

#include <optional>

#include "program/menu_codes.h"
#include "worker/jobs/job_list.h"
#include "worker/summary_job.h"

namespace tv::jobs {

void RealisationSheet(program::Program& p) {
  using namespace worker;
  const SheetVariant variant = VariantOf(p, program::menu::kLegalRealisation);
  const SummaryJob job = ReadSummaryJob(p, variant);
  data::Tables month;
  const std::optional<int> month_accounts = LoadSelection(p, job, month);
  if (!month_accounts) return;
  const SummaryMonth figures(month, job.MonthEnd());
  const bool legal = variant == SheetVariant::Legal;
  const AccountGrouping groups(month.KartMemTable, legal ? "raion" : "np", legal ? job.budgets : job.settlements);
  SheetLines lines = RealisationLines(variant, figures, groups, *month_accounts);
  WriteSummary(p, kRealisationTemplate, job.Frame(kRealisationTitle, legal ? kBudgetCaption : kSettlementCaption),
               std::move(lines));
}

}  // namespace tv::jobs
