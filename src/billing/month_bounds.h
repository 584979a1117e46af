#pragma once
// The bounds of a month as the charge computation and the card's colours count days: the first day at
// 00:00, the last day at 23:59:59.999 (so an end date counts as a day outside the period) and the day
// count, all as serial day numbers.

#include <chrono>

#include "data/period_code.h"

namespace tv::billing {

struct MonthBounds {
  double dn = 0;  // first day, 00:00
  double dk = 0;  // last day, 23:59:59.999
  int dd = 0;     // days in the month: dk - dn rounded

  static MonthBounds Of(const data::PeriodCode& month);
  std::chrono::year_month_day LastDay() const;
};

// A difference of two serial dates rounded to whole days.
int RoundDays(double difference);

}  // namespace tv::billing
