#pragma once
// The months of PERIODMemTable: its current row is the selected month, its last row the open month.

#include "data/period_code.h"
#include "platform/memtable/memtable.h"

namespace tv::data {

// The period code of the current row. Throws when there is no row or its code is no period code.
PeriodCode SelectedPeriod(MemTable& periods);

// Moves to the last row (selects the open month) and returns its period code; throws as above.
PeriodCode SelectOpenPeriod(MemTable& periods);

}  // namespace tv::data
