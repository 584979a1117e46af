#pragma once
// The registers dialog of the individuals' document menu ("Реестры"): a payment kind picked from the list
// of kinds and a date range, which hand the registers job over.

#include <chrono>

#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

// The range's default date: the last day of the selected month once that month is past, else today.
std::chrono::year_month_day RegistersDefaultDate(program::Program& p, std::chrono::year_month_day today);

void AttachRegistersDialog(program::Program& p, dispatch::Dispatcher& keys);

}  // namespace tv::panels
