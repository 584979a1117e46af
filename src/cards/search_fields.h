#pragma once
// The search panel's fields: Left, Right and Enter between them, the two meter boxes that exclude each
// other, and the pick lists of the reference fields (settlements, streets, budgets, areas, controllers,
// service kinds, amenities), whose chosen item fills the field and moves the cursor on.

#include "cards/pick_list.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kNoStreetMatch = "Совпадений в списке улиц не обнаружено.";

void AttachSearchFields(program::Program& p, PickLists& lists);

}  // namespace tv::cards
