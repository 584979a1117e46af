// Realisation by meters and the imbalance sheet.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void MeterRealisation(app::Program&) {}
void ImbalanceSheet(app::Program&) {}

}  // namespace tv::jobs
