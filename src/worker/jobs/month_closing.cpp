// Month closing and re-indexing of the accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void MonthClosing(app::Program&) {}
void Reindexing(app::Program&) {}

}  // namespace tv::jobs
