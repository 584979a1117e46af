// First load of a month from workbooks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void FirstLoad(app::Program&) {}

}  // namespace tv::jobs
