#pragma once
// The meter panel's commands: "ДОБАВИТЬ" registers a meter for the account (the first one marks the
// account as metered) and opens it for editing; "УДАЛИТЬ" closes the meter shown (the last one clears the
// mark and closes the panel). The database first: memory and screen follow a committed write. Event
// thread.

#include "program/program.h"

namespace tv::cards {

void RegisterMeter(program::Program& p);
void CloseMeter(program::Program& p);

}  // namespace tv::cards
