// Cash-desk export and the cash-collection centre's files.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void CashDeskExport(program::Program&) {}
void CashCentreLoad(program::Program&) {}

}  // namespace tv::jobs
