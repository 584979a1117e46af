// Meter verification deadlines and the list of amenities.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void VerificationDeadlines(app::Program&) {}
void AmenitiesList(app::Program&) {}

}  // namespace tv::jobs
