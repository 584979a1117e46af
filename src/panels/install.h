#pragma once
// Attaches this subsystem to the program: the filter hooks of the in-memory tables, the document panels'
// fields with their pick lists and period fields, and the registers dialog.

#include "cards/pick_list.h"
#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

void Install(program::Program& program, dispatch::Dispatcher& keys, cards::PickLists& lists);

}  // namespace tv::panels
