// Address register request and the application data file by mail.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void AddressRegisterRequest(program::Program&) {}
void ApplicationDataMail(program::Program&) {}

}  // namespace tv::jobs
