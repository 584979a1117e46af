// Upload templates of the state housing information system.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StateSystemUpload(app::Program&) {}

}  // namespace tv::jobs
