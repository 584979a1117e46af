#pragma once
// Before the closing computes anything: the month's stored amounts and quantities are numbers. A value
// that is none (NaN or an infinity, written by an older import) would stop the closing with the engine's
// text alone; here it is named with its account, so the operator knows which card to correct.

#include "data/period_code.h"
#include "data/tables.h"

namespace tv::worker {

// Throws std::runtime_error naming the table, the account (number and ID) and the value of the first
// amount that is no finite number.
void RefuseValuesThatAreNoNumbers(data::Tables& month, const data::PeriodCode& closed);

}  // namespace tv::worker
