#include "view/window.h"

namespace tv::view {

int RunWindow(int, char**, const FormFactory&) { return 1; }

bool Screenshot(tv::form::Form&, const std::string&, int, int) { return false; }

}  // namespace tv::view
