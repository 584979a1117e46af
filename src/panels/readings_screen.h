#pragma once
// The keys of the bulk readings screen that job 16 leaves open from the individuals' document menu
// ("2171"): the accounts' cursor, the meter box, and Esc back to the menu item with the report period
// checked. The screen always works on the open month: Esc selects it again and reloads its meters and
// charges, so that a month typed on the panel never leaves the program on an older month, where a write
// would be refused.

#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

void AttachReadingsScreen(program::Program& p, dispatch::Dispatcher& keys);

// Esc on the screen: the period field checked and corrected (with its message), the open month selected,
// its meters and charges read again, the screen hidden, "217" highlighted.
void LeaveReadingsScreen(program::Program& p);

}  // namespace tv::panels
