#pragma once
// Days as the program stores them: the short date text. The generator counts in whole days.

#include <chrono>
#include <optional>
#include <string>

namespace tv::dbsetup {

using Day = std::chrono::sys_days;

Day MakeDay(int year, int month, int day);
Day Today();                 // the workstation's date
std::string DayText(Day d);  // the short date, "dd.mm.yyyy"
std::optional<Day> ParseDayText(const std::string& text);
int Year(Day d);
int Month(Day d);
int DayOfMonth(Day d);
Day FirstOfMonth(Day d);
Day LastOfMonth(Day d);
// The same day of the month n months later (n may be negative), clamped to the month's length.
Day AddMonths(Day d, int n);
int DaysBetween(Day from, Day to);  // to - from

}  // namespace tv::dbsetup
