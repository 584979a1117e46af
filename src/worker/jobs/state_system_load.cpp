// Export files of the state housing information system read back.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StateSystemLoad(program::Program&) {}

}  // namespace tv::jobs
