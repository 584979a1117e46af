// Cash-desk export and the cash-collection centre's files.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void CashDeskExport(app::Program&) {}
void CashCentreLoad(app::Program&) {}

}  // namespace tv::jobs
