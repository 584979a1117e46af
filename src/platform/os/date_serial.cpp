/*
 * Converts between calendar dates or times and spreadsheet serial numbers: days counted from 30
 * December 1899, with the time of day as the fraction.
 */
#include "platform/os/date_serial.h"

#include <cmath>

namespace tv::os {

namespace {
using namespace std::chrono;
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr double kMsPerDay = 86'400'000.0;
}  // namespace

double ToSerial(year_month_day date) { return static_cast<double>((sys_days{date} - kEpoch).count()); }

double ToSerial(DateTime when) {
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  const auto epoch_ms = duration_cast<milliseconds>(kEpoch.time_since_epoch()).count();
  return static_cast<double>(ms - epoch_ms) / kMsPerDay;
}

year_month_day SerialDate(double serial) {
  // floor, not truncation: -0.5 gives day -1, 29 December 1899, and 2.75 gives 1 January 1900.
  return year_month_day{kEpoch + days{static_cast<long>(std::floor(serial))}};
}

DateTime SerialDateTime(double serial) {
  const auto epoch_ms = duration_cast<milliseconds>(kEpoch.time_since_epoch()).count();
  // The serial is rounded to the nearest millisecond: 1.5 is 129,600,000 ms past the epoch, noon
  // on 31 December 1899.
  return DateTime{milliseconds{static_cast<long long>(std::llround(serial * kMsPerDay)) + epoch_ms}};
}

}  // namespace tv::os
