// Bank and post-office registers and the bank's payment file.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BankRegisters(program::Program&) {}
void BankPaymentFile(program::Program&) {}

}  // namespace tv::jobs
