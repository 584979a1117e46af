#pragma once
// Days as the program stores them: text "dd.mm.yyyy". The generator counts in whole days.

#include <chrono>
#include <string>

namespace tv::dbsetup {

using Day = std::chrono::sys_days;

Day MakeDay(int year, int month, int day);
Day Today();
std::string DayText(Day d);  // "dd.mm.yyyy"
int Year(Day d);
int Month(Day d);
int DayOfMonth(Day d);
Day FirstOfMonth(Day d);
Day LastOfMonth(Day d);
// The same day of the month n months later (n may be negative), clamped to the month's length.
Day AddMonths(Day d, int n);
int DaysBetween(Day from, Day to);  // to - from

// Long month name in the nominative with a capital ("Март").
const char* MonthName(int month);

}  // namespace tv::dbsetup
