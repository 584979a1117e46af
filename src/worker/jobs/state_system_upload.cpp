// Upload templates of the state housing information system.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StateSystemUpload(program::Program&) {}

}  // namespace tv::jobs
