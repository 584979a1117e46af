// Controllers' salary sheet.

#include "jobs/job_list.h"

namespace tv::jobs {

void ControllersSalary(app::Program&) {}

}  // namespace tv::jobs
