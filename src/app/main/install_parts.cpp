#include "app/program.h"
#include "cards/install_card_views.h"

namespace tv::app {

// Each subsystem attaches its handlers and threads here, in the order of building; its library is listed
// in TARVELON_PART_LIBS (src/app/CMakeLists.txt).
void InstallParts(Program& program) { cards::InstallCardViews(program); }

}  // namespace tv::app
