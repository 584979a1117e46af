// Ledger 62.01.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void Ledger6201(program::Program&) {}

}  // namespace tv::jobs
