// Lists of data, payment and charge errors.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void DataErrors(app::Program&) {}
void PaymentErrors(app::Program&) {}
void ChargeErrors(app::Program&) {}

}  // namespace tv::jobs
