// The last document printed again.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void Reprint(program::Program&) {}

}  // namespace tv::jobs
