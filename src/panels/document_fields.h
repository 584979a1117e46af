#pragma once
// The selection fields of the two document panels: Down and Up walk them in screen order, Right (and Down
// from the last one) leaves them for the panel's menu, Enter opens a field's pick list, checks the period
// or moves on, and toggles the meter boxes, which exclude each other.

#include "cards/pick_list.h"
#include "program/program.h"

namespace tv::panels {

void AttachDocumentFields(program::Program& p, cards::PickLists& lists);

}  // namespace tv::panels
