// First load of a month from workbooks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void FirstLoad(program::Program&) {}

}  // namespace tv::jobs
