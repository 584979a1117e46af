// Analysis of violations and the controllers' tasks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void ViolationAnalysis(program::Program&) {}
void ControllerTasks(program::Program&) {}

}  // namespace tv::jobs
