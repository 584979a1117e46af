// Receipts in bulk and receipt blanks.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void BulkReceipts(app::Program&) {}
void ReceiptBlanks(app::Program&) {}

}  // namespace tv::jobs
