// Charges detail of the open account.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void AccountDetail(program::Program&) {}

}  // namespace tv::jobs
