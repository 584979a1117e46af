/*
 * Turns dates, times and numbers into the workstation's text and reads short dates back. A
 * DateTime is first split into DateParts by Split, then Format walks the pattern token by token.
 * ParseShortDate cuts the text at "." or ",", checks each part with Digits and sends a short year
 * through WindowedYear. FormatFloat takes its digit counts from ZeroPattern and pads what
 * RoundDecimal returns. Now builds a local wall time from localtime_r plus the clock's
 * milliseconds.
 */
#include "platform/os/workstation_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/os/decimal_round.h"
#include "platform/text/text.h"

namespace tv::os {

namespace {

// Indexed through MonthFrom with month 1 at position 0.
constexpr std::array<std::string_view, 12> kLongMonths = {
    "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::array<std::string_view, 12> kGenitiveMonths = {
    "января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября", "декабря"};
// Monday first, to match the 1-7 iso_encoding used by WeekdayName.
constexpr std::array<std::string_view, 7> kWeekdays = {"Понедельник", "Вторник", "Среда",      "Четверг",
                                                       "Пятница",     "Суббота", "Воскресенье"};

// Month 0 or 13 throws std::out_of_range instead of reading past the array.
std::string_view MonthFrom(const std::array<std::string_view, 12>& names, int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month " + std::to_string(month));
  return names[static_cast<size_t>(month - 1)];
}

// The sign goes before the zeros: Padded(-5, 2) gives "-05", not "0-5".
std::string Padded(long long n, int width) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

// Only ASCII letters change, so the bytes of Cyrillic text never match a token.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Flooring to days keeps the time of day non-negative for times before the epoch. The subseconds
// are milliseconds because DateTime counts milliseconds.
DateParts Split(DateTime when) {
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss time{when - day};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

// last_token remembers the previous token across non-token characters. In "hh:mm", ':' is copied
// and leaves it at 'H', so "mm" becomes the minute.
std::string Format(std::string_view format, const DateParts& p) {
  std::string out;
  char last_token = 0;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const char token = Upper(c);
    // Quoted text is copied without its quotes; an unclosed quote copies the rest of the pattern.
    if (c == '"' || c == '\'') {
      const size_t end = format.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop == format.size() ? stop : stop + 1;
      continue;
    }
    if (token != 'D' && token != 'M' && token != 'Y' && token != 'H' && token != 'N' && token != 'S' &&
        token != 'Z') {
      // "/" always prints as ".", so "dd/mm/yyyy" gives "05.03.2024".
      out += c == '/' ? '.' : c;
      ++i;
      continue;
    }
    size_t count = 1;
    while (i + count < format.size() && Upper(format[i + count]) == token) ++count;
    // One letter prints without padding; two or more letters pad to two digits ("hhh" as well).
    const int width = count >= 2 ? 2 : 1;
    switch (token) {
      case 'D':
        if (count > 2) throw std::invalid_argument("unsupported date format: " + std::string(format));
        out += Padded(p.day, width);
        break;
      case 'M':
        if (last_token == 'H') {
          if (count > 2) throw std::invalid_argument("unsupported date format: " + std::string(format));
          out += Padded(p.minute, width);
        } else if (count >= 4) {
          out += LongMonthName(p.month);
        } else if (count == 3) {
          throw std::invalid_argument("unsupported date format: " + std::string(format));
        } else {
          out += Padded(p.month, width);
        }
        break;
      case 'Y':
        // Two letters or fewer print the last two digits (2024 gives "24"); three or more print
        // four, so "yyy" equals "yyyy".
        out += count <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
        break;
      case 'H':
        out += Padded(p.hour, width);
        break;
      case 'N':
        out += Padded(p.minute, width);
        break;
      case 'S':
        out += Padded(p.second, width);
        break;
      case 'Z':
        // "z" and "zz" print without padding, three or more letters pad to three: 7 ms gives "7"
        // or "007".
        out += count >= 3 ? Padded(p.millisecond, 3) : std::to_string(p.millisecond);
        break;
    }
    last_token = token;
    i += count;
  }
  return out;
}

// The digit check rejects the "-" that from_chars would accept. The length limits (at most 4
// digits here) keep n from overflowing.
std::optional<int> Digits(std::string_view s, size_t min_len, size_t max_len) {
  if (s.size() < min_len || s.size() > max_len) return std::nullopt;
  if (s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// The pattern's zeros before and after the point; nothing when it is not a pattern of zeros.
std::optional<std::pair<int, int>> ZeroPattern(std::string_view pattern) {
  const size_t point = pattern.find('.');
  const std::string_view whole = pattern.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
  auto zeros = [](std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; };
  if (whole.empty() || !zeros(whole) || !zeros(fraction)) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  return std::pair{static_cast<int>(whole.size()), static_cast<int>(fraction.size())};
}

}  // namespace

std::string_view LongMonthName(int month) { return MonthFrom(kLongMonths, month); }
std::string_view GenitiveMonthName(int month) { return MonthFrom(kGenitiveMonths, month); }

// iso_encoding runs from 1 (Monday) to 7 (Sunday), giving indexes 0-6.
std::string_view WeekdayName(std::chrono::weekday day) {
  return kWeekdays[day.iso_encoding() - 1];  // Monday is 1
}

// The milliseconds come from the UTC count. Before the epoch the remainder is negative and one
// second is added to bring it into 0-999.
DateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  const std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return std::chrono::local_days(day) + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec) + (ms.count() < 0 ? ms + std::chrono::seconds(1) : ms);
}

std::chrono::year_month_day Today() { return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(Now())}; }

std::string FormatDateTime(std::string_view format, DateTime when) { return Format(format, Split(when)); }

std::string FormatDateTime(std::string_view format, const DateParts& parts) { return Format(format, parts); }

// The date is formatted at midnight, so any time tokens print zeros.
std::string FormatDateTime(std::string_view format, std::chrono::year_month_day date) {
  return Format(format, Split(std::chrono::local_days(date)));
}

std::string FormatShortDate(std::chrono::year_month_day date) { return FormatDateTime(kShortDateFormat, date); }
std::string FormatLongTime(DateTime when) { return FormatDateTime(kLongTimeFormat, when); }

// For current_year 2024, earliest is 1974. A 30 gives 1930, which is below 1974 and becomes 2030;
// a 75 gives 1975. The result lies in 1974-2073.
int WindowedYear(int two_digit_year, int current_year) {
  constexpr int kWindow = 50;
  const int earliest = current_year - kWindow;
  int year = earliest / 100 * 100 + two_digit_year;
  if (year < earliest) year += 100;
  return year;
}

namespace {

// current_year() is asked only for a year written with one or two digits: reading the clock costs more
// than the rest of the parse.
template <class CurrentYear>
std::optional<std::chrono::year_month_day> ParseShortDateIn(std::string_view text, CurrentYear current_year) {
  text = text::Trim(text);
  std::string_view parts[3];
  for (int k = 0; k < 3; ++k) {
    const size_t sep = text.find_first_of(".,");
    if (k < 2) {
      if (sep == std::string_view::npos) return std::nullopt;
      parts[k] = text.substr(0, sep);
      text.remove_prefix(sep + 1);
    } else {
      if (sep != std::string_view::npos) return std::nullopt;
      parts[k] = text;
    }
  }
  const auto day = Digits(parts[0], 1, 2);
  const auto month = Digits(parts[1], 1, 2);
  // Four digits are tried first; a three-digit year fails both tries. Year 0 is refused below.
  std::optional<int> year = Digits(parts[2], 4, 4);
  if (!year) {
    year = Digits(parts[2], 1, 2);
    if (year) year = WindowedYear(*year, current_year());
  }
  if (!day || !month || !year || *year < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() refuses days the month lacks, such as 31.04 or 29.02 in a year that is not a leap year.
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text) {
  // A lambda, so Today is called only when the year has one or two digits.
  return ParseShortDateIn(text, [] { return static_cast<int>(Today().year()); });
}

std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text, int current_year) {
  return ParseShortDateIn(text, [current_year] { return current_year; });
}

std::string FormatFloat(std::string_view pattern, double value, char separator) {
  const auto shape = ZeroPattern(pattern);
  if (!shape) throw std::invalid_argument("unsupported number format: " + std::string(pattern));
  const auto [whole_digits, decimals] = *shape;
  // NaN and infinity print as words, whatever the pattern.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // When RoundDecimal returns "42" with no fraction under "000000", min_len is 6 and the result is
  // "000042". The separator is inserted `decimals` places from the end.
  const DecimalDigits rounded = RoundDecimal(value, decimals);
  std::string digits = rounded.integer + rounded.fraction;
  const bool zero = rounded.Zero();
  const size_t min_len = static_cast<size_t>(whole_digits + decimals);
  if (digits.size() < min_len) digits.insert(0, min_len - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, separator);
  // The minus is dropped when rounding reaches zero, so -0.001 under "0.00" shows "0,00".
  return (value < 0 && !zero) ? "-" + digits : digits;
}

// Both use the default separator ",", for the screen and receipts.
std::string FormatMoney(double amount) { return FormatFloat("0.00", amount); }
std::string FormatQuantity(double quantity) { return FormatFloat("0.000", quantity); }

}  // namespace tv::os
