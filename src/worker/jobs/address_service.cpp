// Address register request and the application data file by mail.

#include "worker/jobs/job_list.h"

namespace tv::jobs {

void AddressRegisterRequest(app::Program&) {}
void ApplicationDataMail(app::Program&) {}

}  // namespace tv::jobs
