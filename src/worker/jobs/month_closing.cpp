// Month closing and re-indexing of the accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void MonthClosing(program::Program&) {}
void Reindexing(program::Program&) {}

}  // namespace tv::jobs
