// Realisation sheet: the charged quantities and amounts of the two groups of charge kinds, a line per
// budget (legal entities) or settlement (individuals).

#include "program/menu_codes.h"
#include "worker/documents/summary_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

void RealisationSheet(program::Program& p) {
  worker::RunSummary(p, worker::SummaryKind::Realisation, program::menu::kLegalRealisation);
}

}  // namespace tv::jobs
