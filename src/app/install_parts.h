#pragma once
// Every subsystem's handlers attached to the program, in the order of building. The window and the headless
// driver both call it before form creation.

#include "program/program.h"

namespace tv::app {

void InstallParts(program::Program& program);

}  // namespace tv::app
