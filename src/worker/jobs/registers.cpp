// Registers of one payment kind and the payment register by day and source.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void Registers(program::Program&) {}
void PaymentRegister(program::Program&) {}

}  // namespace tv::jobs
