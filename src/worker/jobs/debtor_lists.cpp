// Debtor lists above a threshold and the disconnection list.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void IndividualDebtorList(app::Program&) {}
void LegalDebtorList(app::Program&) {}
void DisconnectionList(app::Program&) {}

}  // namespace tv::jobs
