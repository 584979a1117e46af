// Balance sheet of legal entities (a line per budget) or individuals (a line per settlement), for the
// panel's month and selection.

#include "program/menu_codes.h"
#include "worker/documents/summary_job.h"
#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BalanceSheet(program::Program& p) {
  worker::RunSummary(p, worker::SummaryKind::Balance, program::menu::kLegalBalanceSheet);
}

}  // namespace tv::jobs
