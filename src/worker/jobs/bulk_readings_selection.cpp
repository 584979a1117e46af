// Selection of the accounts whose current readings are posted in bulk.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BulkReadingsSelection(program::Program&) {}

}  // namespace tv::jobs
