// Walk-around sheets of the controllers.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void IndividualWalkAroundSheet(app::Program&) {}
void LegalWalkAroundSheet(app::Program&) {}

}  // namespace tv::jobs
