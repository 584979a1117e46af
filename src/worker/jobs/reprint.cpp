// The last document printed again.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

// buf.xls of the program folder goes to the printer whatever the preview switch says. Without one the
// output step throws, and the worker's guard tells the operator.
void Reprint(program::Program& p) { p.documents.Reprint(); }

}  // namespace tv::jobs
