// Bulk reassignment of accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BulkReassignment(program::Program&) {}

}  // namespace tv::jobs
