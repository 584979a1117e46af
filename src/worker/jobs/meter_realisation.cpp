// Realisation by meters and the imbalance sheet: a line per settlement of the selected accounts, for the
// legal entities' or the individuals' selection.

#include "program/menu_codes.h"
#include "worker/jobs/job_list.h"
#include "worker/summary_job.h"

namespace tv::jobs {

void MeterRealisation(program::Program& p) {
  using namespace worker;
  const SummaryJob job = ReadSummaryJob(p, VariantOf(p, program::menu::kLegalMeterRealisation));
  data::Tables month;
  if (!LoadSelection(p, job, month)) return;
  const SummaryMonth figures(month, job.MonthEnd());
  SheetLines lines = MeterRealisationLines(figures, AccountGrouping(month.KartMemTable, "np", job.settlements));
  lines.notes.insert(lines.notes.begin(), figures.Notes().begin(), figures.Notes().end());
  WriteSummary(p, kMeterRealisationTemplate, job.Frame(kRealisationTitle, kSettlementCaption, 8, 14), std::move(lines));
}

void ImbalanceSheet(program::Program& p) {
  using namespace worker;
  const SummaryJob job = ReadSummaryJob(p, VariantOf(p, program::menu::kLegalImbalance));
  data::Tables month;
  if (!LoadSelection(p, job, month)) return;
  const SummaryMonth figures(month, job.MonthEnd());
  WriteSummary(p, kImbalanceTemplate, job.Frame("Дисбалансовая ведомость за ", kSettlementCaption),
               ImbalanceLines(figures, AccountGrouping(month.KartMemTable, "np", job.settlements)));
}

}  // namespace tv::jobs
