#pragma once
// Dates as serial day numbers (days since 30.12.1899, the fraction is the time of day), the form in which
// month bounds and day counts are computed: a difference of two values rounded is a number of days.

#include <chrono>

#include "platform/os/workstation_format.h"

namespace tv::os {

double ToSerial(std::chrono::year_month_day date);
double ToSerial(DateTime when);
std::chrono::year_month_day SerialDate(double serial);  // the day the serial value falls on
DateTime SerialDateTime(double serial);

}  // namespace tv::os
