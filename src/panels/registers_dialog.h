#pragma once
// The registers dialog of the individuals' document menu ("Реестры"): a payment kind picked from the list
// of kinds and a date range, which hand the registers job over.

#include <chrono>

#include "data/period_code.h"
#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

// The range's default date: the last day of the selected month once that month is past, else today.
std::chrono::year_month_day RegistersDefaultDate(program::Program& p, std::chrono::year_month_day today);
std::chrono::year_month_day RegistersDefaultDate(const data::PeriodCode& month, std::chrono::year_month_day today);

// After a register is made inside the worker's job: the dialog closes and the registers item is current
// again once the worker takes its busy mark off.
void CloseRegistersDialog(program::Program& p);

void AttachRegistersDialog(program::Program& p, dispatch::Dispatcher& keys);

}  // namespace tv::panels
