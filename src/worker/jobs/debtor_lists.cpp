// Debtor lists above a threshold and the disconnection list.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void IndividualDebtorList(program::Program&) {}
void LegalDebtorList(program::Program&) {}
void DisconnectionList(program::Program&) {}

}  // namespace tv::jobs
