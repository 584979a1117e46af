// Realisation by meters and the imbalance sheet.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void MeterRealisation(program::Program&) {}
void ImbalanceSheet(program::Program&) {}

}  // namespace tv::jobs
