// Ledger 62.01.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void Ledger6201(app::Program&) {}

}  // namespace tv::jobs
