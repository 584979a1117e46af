#include "setup/calendar.h"

#include <algorithm>
#include <cstdio>

namespace tv::dbsetup {

using namespace std::chrono;

Day MakeDay(int y, int m, int d) {
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
}

Day Today() { return floor<days>(system_clock::now()); }

std::string DayText(Day d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", DayOfMonth(d), Month(d), Year(d));
  return buf;
}

int Year(Day d) { return static_cast<int>(year_month_day{d}.year()); }
int Month(Day d) { return static_cast<int>(static_cast<unsigned>(year_month_day{d}.month())); }
int DayOfMonth(Day d) { return static_cast<int>(static_cast<unsigned>(year_month_day{d}.day())); }

Day FirstOfMonth(Day d) {
  year_month_day ymd{d};
  return sys_days{ymd.year() / ymd.month() / 1};
}

Day LastOfMonth(Day d) {
  year_month_day ymd{d};
  return sys_days{year_month_day_last{ymd.year(), month_day_last{ymd.month()}}};
}

Day AddMonths(Day d, int n) {
  year_month_day ymd{d};
  year_month ym = year_month{ymd.year(), ymd.month()} + months{n};
  unsigned last = static_cast<unsigned>(year_month_day_last{ym.year(), month_day_last{ym.month()}}.day());
  unsigned dd = std::min(static_cast<unsigned>(ymd.day()), last);
  return sys_days{ym.year() / ym.month() / day{dd}};
}

int DaysBetween(Day from, Day to) { return static_cast<int>((to - from).count()); }

const char* MonthName(int month) {
  static const char* const kNames[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                       "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  return kNames[(month - 1) % 12];
}

}  // namespace tv::dbsetup
