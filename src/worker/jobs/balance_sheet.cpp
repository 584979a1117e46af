// Balance sheet of legal entities or individuals.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BalanceSheet(program::Program&) {}

}  // namespace tv::jobs
