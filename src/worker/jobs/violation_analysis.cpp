// Analysis of violations and the controllers' tasks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void ViolationAnalysis(app::Program&) {}
void ControllerTasks(app::Program&) {}

}  // namespace tv::jobs
