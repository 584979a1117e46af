// Walk-around sheets of the controllers.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void IndividualWalkAroundSheet(program::Program&) {}
void LegalWalkAroundSheet(program::Program&) {}

}  // namespace tv::jobs
