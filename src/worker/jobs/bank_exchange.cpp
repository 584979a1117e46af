// Bank and post-office registers and the bank's payment file.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BankRegisters(app::Program&) {}
void BankPaymentFile(app::Program&) {}

}  // namespace tv::jobs
