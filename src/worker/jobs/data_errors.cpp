// Lists of data, payment and charge errors.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void DataErrors(program::Program&) {}
void PaymentErrors(program::Program&) {}
void ChargeErrors(program::Program&) {}

}  // namespace tv::jobs
