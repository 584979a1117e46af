// Receipts in bulk and receipt blanks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BulkReceipts(program::Program&) {}
void ReceiptBlanks(program::Program&) {}

}  // namespace tv::jobs
