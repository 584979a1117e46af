#pragma once
// How this workstation shows numbers, dates and times: one place, so every screen, receipt and test agrees.
// Numbers in SQL and in exchange files keep their point; on screen and on receipts the separator is ",".

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tv::os {

inline constexpr char kDecimalSeparator = ',';
inline constexpr char kDecimalPoint = '.';  // SQL text and files
inline constexpr std::string_view kShortDateFormat = "dd.mm.yyyy";
inline constexpr std::string_view kLongTimeFormat = "hh:mm:ss";

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// Month 1-12: the nominative with a capital ("Март"), as "mmmm" shows it.
std::string_view LongMonthName(int month);
// Month 1-12: the genitive in lower case ("марта"), for dates written in words.
std::string_view GenitiveMonthName(int month);
// "Понедельник" ... "Воскресенье".
std::string_view WeekdayName(std::chrono::weekday day);

DateTime Now();
std::chrono::year_month_day Today();

// Formats with the tokens d dd m mm mmmm yy yyyy h hh n nn s ss z zzz (any letter case); m or mm right
// after an hour token is the minute. "/" is the date separator, text in quotes and any other character is
// copied. Throws std::invalid_argument for a token it does not know (ddd, dddd, ...).
std::string FormatDateTime(std::string_view format, DateTime when);
std::string FormatDateTime(std::string_view format, std::chrono::year_month_day date);
// The same over the parts of a date and time, also for a day no calendar has (the spreadsheets' 29.02.1900).
struct DateParts {
  int year, month, day, hour, minute, second, millisecond;
};
std::string FormatDateTime(std::string_view format, const DateParts& parts);
std::string FormatShortDate(std::chrono::year_month_day date);  // "dd.mm.yyyy"
std::string FormatLongTime(DateTime when);                       // "hh:mm:ss"

// Reads "dd.mm.yyyy" (one-digit day and month allowed, "," for "."), surrounding blanks ignored;
// nothing for anything else or a day the calendar does not have. A year of one or two digits is taken
// in the century window around the current year: from 50 years before it to 49 years after it.
std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text);
std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text, int current_year);

// The year a two-digit year stands for, in the window around current_year.
int WindowedYear(int two_digit_year, int current_year);

// Formats a number by a pattern of zeros: "0", "0.00", "0.000", "000000", rounded by RoundDecimal
// (decimal_round.h): an amount computed as 2.675 shows as 2.68. Throws std::invalid_argument for any
// other pattern.
std::string FormatFloat(std::string_view pattern, double value, char separator = kDecimalSeparator);
// Sums ("0.00") and quantities ("0.000") on screen and on receipts.
std::string FormatMoney(double amount);
std::string FormatQuantity(double quantity);

}  // namespace tv::os
