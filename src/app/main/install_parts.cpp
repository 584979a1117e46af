#include "app/program.h"

namespace tv::app {

// Each subsystem attaches its handlers and threads here, in the order of building; its library is listed
// in TARVELON_PART_LIBS (src/app/CMakeLists.txt).
void InstallParts(Program&) {}

}  // namespace tv::app
