#pragma once
// Back to the open month after the individuals' document menu has worked on an older one.

#include "program/program.h"

namespace tv::dispatch {

// When an older month is selected in PERIODMemTable, selects the open (last) month and reads that month's
// accounts into KartMemTable through PassTable. The per-month loader's flags stay as they are.
void ReturnToOpenMonth(program::Program& p);

}  // namespace tv::dispatch
