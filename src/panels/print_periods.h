#pragma once
// The month range of the card's print panel: Edit58 ("За период c") and Edit57 ("по"), "mm.yyyy" with a
// comma allowed for the point. A month that does not read goes back to the card's month and the keyboard
// stays; a month later than the card's month becomes the card's month as the keyboard leaves the field.

#include <chrono>
#include <optional>
#include <string>

#include "program/program.h"

namespace tv::panels {

// The first day of the month a field names, or none when the text is no month.
std::optional<std::chrono::year_month_day> PrintPeriodMonth(const std::string& text);

void AttachPrintPeriods(program::Program& p);

}  // namespace tv::panels
