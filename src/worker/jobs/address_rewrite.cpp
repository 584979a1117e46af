// A renamed street or settlement written into the accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StreetRename(app::Program&) {}
void SettlementRename(app::Program&) {}

}  // namespace tv::jobs
