#include "view/window.h"

namespace tv::view {

int RunWindow(tv::form::Form&, int, char**) { return 1; }

bool Screenshot(tv::form::Form&, const std::string&, int, int) { return false; }

}  // namespace tv::view
