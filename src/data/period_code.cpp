/*
 * Parses and builds period codes: "k" followed by the month and the year in two digits each, such
 * as "k0125". Parse accepts "K" or "k" and stores "k"; FromMonth builds a code from the year and
 * the month; Next and Previous step through FromMonth, so they keep its year range.
 */
#include "data/period_code.h"

#include <cstdio>
#include <stdexcept>

namespace tv::data {

std::optional<PeriodCode> PeriodCode::Parse(const std::string& text) {
  // The year digits are not range-checked; any month from 01 to 12 with any two-digit year is
  // accepted.
  if (text.size() != 5 || (text[0] != 'k' && text[0] != 'K')) return std::nullopt;
  for (size_t i = 1; i < 5; ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int month = (text[1] - '0') * 10 + (text[2] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return PeriodCode("k" + text.substr(1));
}

PeriodCode PeriodCode::Require(const std::string& text) {
  auto code = Parse(text);
  if (!code) throw std::invalid_argument("Неверный код периода: \"" + text + "\"");
  return *code;
}

PeriodCode PeriodCode::FromMonth(int year, int month) {
  // Only years 2000 to 2099 are allowed, because the code keeps just year % 100.
  if (month < 1 || month > 12 || year < 2000 || year > 2099)
    throw std::invalid_argument("Неверный месяц периода");
  char buf[8];
  std::snprintf(buf, sizeof buf, "k%02d%02d", month, year % 100);
  return PeriodCode(buf);
}

int PeriodCode::Month() const { return (text_[1] - '0') * 10 + (text_[2] - '0'); }
int PeriodCode::Year() const { return 2000 + (text_[3] - '0') * 10 + (text_[4] - '0'); }

// Example: "k0125" gives "01.01.2025".
std::string PeriodCode::FirstDay() const { return "01." + text_.substr(1, 2) + ".20" + text_.substr(3, 2); }

PeriodCode PeriodCode::Next() const {
  // Example: k1224 gives k0125.
  return Month() == 12 ? FromMonth(Year() + 1, 1) : FromMonth(Year(), Month() + 1);
}

PeriodCode PeriodCode::Previous() const {
  // Example: k0100 asks for December 1999, and FromMonth throws invalid_argument.
  return Month() == 1 ? FromMonth(Year() - 1, 12) : FromMonth(Year(), Month() - 1);
}

}  // namespace tv::data
