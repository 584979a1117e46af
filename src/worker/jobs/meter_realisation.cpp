// Realisation by meters and the imbalance sheet: a line per settlement of the selected accounts, for the
// legal entities' or the individuals' selection.

#include "program/menu_codes.h"
#include "worker/documents/summary_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

void MeterRealisation(program::Program& p) {
  worker::RunSummary(p, worker::SummaryKind::MeterRealisation, program::menu::kLegalMeterRealisation);
}

void ImbalanceSheet(program::Program& p) {
  worker::RunSummary(p, worker::SummaryKind::Imbalance, program::menu::kLegalImbalance);
}

}  // namespace tv::jobs
