// Pre-court claims and court applications.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void PreCourtClaim(app::Program&) {}
void CourtApplication(app::Program&) {}
void BulkPreCourtClaims(app::Program&) {}

}  // namespace tv::jobs
