#include "app/program.h"
#include "cards/install_card_views.h"
#include "dispatch/dispatcher.h"
#include "worker/jobs/job_list.h"
#include "app/login/install.h"
#include "notify/install.h"

namespace tv::app {

// Each subsystem attaches its handlers and threads here, in the order of building; its library is listed
// in TARVELON_PART_LIBS (src/app/CMakeLists.txt).
void InstallParts(Program& program) {
  login::Install(program);
  notify::Install(program);
  dispatch::Install(program);
  cards::InstallCardViews(program);
  jobs::RegisterJobs(program);
}

}  // namespace tv::app
