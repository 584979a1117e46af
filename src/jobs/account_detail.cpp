// Charges detail of the open account.

#include "jobs/job_list.h"

namespace tv::jobs {

void AccountDetail(app::Program&) {}

}  // namespace tv::jobs
