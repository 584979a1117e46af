#pragma once
// Where the chosen item of each document panel's pick list goes, and where the keyboard goes after it.

#include "cards/pick_list.h"
#include "program/program.h"

namespace tv::panels {

void AddDocumentPickTargets(program::Program& p, cards::PickLists& lists);

}  // namespace tv::panels
