#pragma once
// The pick lists of the card's meter, service and account panels (ListBox2, ListBox3, ListBox4): the field
// that filled a list sets ListB2 to its target code "1" to "11"; Enter puts the selected item into that
// field, Esc leaves it as it was; either way the list closes and the field has the keyboard with its
// text selected. The field is saved only by its own next Enter.

#include "program/program.h"

namespace tv::cards {

void AttachCardPickLists(program::Program& p);

}  // namespace tv::cards
