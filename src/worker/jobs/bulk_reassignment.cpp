// Bulk reassignment of accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BulkReassignment(app::Program&) {}

}  // namespace tv::jobs
