// Realisation sheet.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void RealisationSheet(program::Program&) {}

}  // namespace tv::jobs
