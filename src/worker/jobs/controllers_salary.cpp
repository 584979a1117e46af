// Controllers' salary sheet.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void ControllersSalary(program::Program&) {}

}  // namespace tv::jobs
