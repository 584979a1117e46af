/*
 * Does whole-day arithmetic on system days with the standard calendar types, and converts to and
 * from the workstation's short date text through the platform's formatter and parser.
 */
#include "setup/calendar.h"

#include <algorithm>

#include "platform/os/workstation_format.h"

namespace tv::dbsetup {

using namespace std::chrono;

Day MakeDay(int y, int m, int d) {
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
}

Day Today() { return sys_days{os::Today()}; }

std::string DayText(Day d) { return os::FormatShortDate(year_month_day{d}); }

std::optional<Day> ParseDayText(const std::string& text) {
  if (auto d = os::ParseShortDate(text)) return sys_days{*d};
  return std::nullopt;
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
  // The day is clamped to the target month's length. For example, the 31st plus one month into a
  // 30-day month gives the 30th, and the 31st minus one month into February gives February's last
  // day.
  unsigned dd = std::min(static_cast<unsigned>(ymd.day()), last);
  return sys_days{ym.year() / ym.month() / day{dd}};
}

// Negative when to is before from.
int DaysBetween(Day from, Day to) { return static_cast<int>((to - from).count()); }

}  // namespace tv::dbsetup
