/*
 * Builds a month's first and last moments and its day count as serial dates, and rounds serial
 * differences to whole days.
 */
#include "billing/month_bounds.h"

#include <cmath>

#include "platform/os/date_serial.h"

namespace tv::billing {

namespace {
constexpr double kLastMoment = 86'399'999.0 / 86'400'000.0;  // 23:59:59.999 as a fraction of a day
}

MonthBounds MonthBounds::Of(const data::PeriodCode& month) {
  using namespace std::chrono;
  const year_month first{year{month.Year()}, std::chrono::month{static_cast<unsigned>(month.Month())}};
  MonthBounds b;
  b.dn = os::ToSerial(year_month_day{first / 1});
  b.dk = os::ToSerial(year_month_day{first / last}) + kLastMoment;
  // For a 30-day month dk - dn is 29.99999999, which lround makes 30, so dd is the month's day
  // count.
  b.dd = RoundDays(b.dk - b.dn);
  return b;
}

std::chrono::year_month_day MonthBounds::LastDay() const { return os::SerialDate(dk); }

int RoundDays(double difference) { return static_cast<int>(std::lround(difference)); }

}  // namespace tv::billing
