#pragma once
// The settings subsystem's handlers on the form: the entry panel of the reference books and the users
// list, and the organisation's requisites panel.

#include "program/program.h"

namespace tv::settings {

void Install(program::Program& p);

}  // namespace tv::settings
