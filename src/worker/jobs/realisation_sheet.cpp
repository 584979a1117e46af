// Realisation sheet.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void RealisationSheet(app::Program&) {}

}  // namespace tv::jobs
