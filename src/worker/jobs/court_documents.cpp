// Pre-court claims and court applications.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void PreCourtClaim(program::Program&) {}
void CourtApplication(program::Program&) {}
void BulkPreCourtClaims(program::Program&) {}

}  // namespace tv::jobs
