// Meter verification deadlines and the list of amenities.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void VerificationDeadlines(program::Program&) {}
void AmenitiesList(program::Program&) {}

}  // namespace tv::jobs
