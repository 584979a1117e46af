#pragma once
// The heap the login's loaders leave free, given back to the system once they have all ended.

#include <functional>

#include "program/program.h"

namespace tv::login {

// Gives the allocator's free pages back to the system: every arena's, not only the main heap's.
void GiveBackFreeHeap();

// Event thread. Watches the program's loading count; once it has come down to 0, calls `release` once.
void ReleaseFreeHeapAfterLoading(program::Program& p, std::function<void()> release = GiveBackFreeHeap);

}  // namespace tv::login
