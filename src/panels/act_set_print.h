#pragma once
// Enter in the act number field: the act and invoice set of the open card's account printed, two copies
// of each document, under a number reserved first. Event thread.

#include "program/program.h"

namespace tv::panels {

// True when the set was printed; false when it was refused (told to the operator, nothing printed and
// the number untouched). Errors of printing reach the caller after the number was reserved.
bool PrintActSet(program::Program& p);

}  // namespace tv::panels
