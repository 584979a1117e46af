// A renamed street or settlement written into the accounts.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void StreetRename(program::Program&) {}
void SettlementRename(program::Program&) {}

}  // namespace tv::jobs
