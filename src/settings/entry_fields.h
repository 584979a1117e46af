#pragma once
// The key handlers of the entry panel that the reference books and the users list share (Edit105,
// Edit107 to Edit111, CheckBox3): Enter or Down walks the book's fields, saving the whole row from the
// fields that save it, and closes the panel after the last one; in the users list the password field
// saves the user. Up does nothing in the fields; Esc is the dispatcher's (it closes the panel unsaved).

#include "program/program.h"

namespace tv::settings {

void AttachEntryFields(program::Program& p);

}  // namespace tv::settings
