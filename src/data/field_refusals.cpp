#include "data/field_refusals.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/money.h"

namespace tv::data {
namespace {

// "Значение поля "Дата рождения" "31.02.2026"": the field and the value as typed, by its first characters.
std::string Named(std::string_view caption, std::string_view typed) {
  return "Значение поля \"" + std::string(text::Trim(caption)) + "\" \"" + text::Head(typed) + "\"";
}

bool WithinDateYears(std::chrono::year_month_day day) {
  return day.ok() && day.year() >= std::chrono::year{kFirstDateYear} && day.year() <= std::chrono::year{kLastDateYear};
}

// Digits with at most one point or comma between them, nothing else: what a number field's filter lets
// through, and no exponent, which no operator means.
std::optional<double> PlainDecimal(std::string_view typed) {
  std::string s(text::Trim(typed));
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> KeptDate(std::string_view typed) {
  const auto day = os::ParseShortDate(typed);
  if (!day || !WithinDateYears(*day)) return std::nullopt;
  return os::FormatShortDate(*day);
}

std::optional<std::string> DateRefusal(std::string_view caption, std::string_view typed) {
  if (KeptDate(typed)) return std::nullopt;
  const std::string_view text = text::Trim(typed);
  if (os::ParseShortDate(text))
    return Named(caption, text) + " вне пределов дат: с 01.01." + std::to_string(kFirstDateYear) + " по 31.12." +
           std::to_string(kLastDateYear);
  // Three numbers a day could be written with: the calendar lacks that day (31.02, 00.00, a 13th month).
  static const std::regex kDayShape(R"(\d{1,2}[.,]\d{1,2}[.,](\d{1,2}|\d{4}))");
  if (std::regex_match(std::string(text), kDayShape)) return Named(caption, text) + " не дата: такого дня в календаре нет";
  return Named(caption, text) + " не дата: нужна дата вида дд.мм.гггг";
}

std::optional<std::string> KeptResidents(std::string_view typed) {
  const std::string_view text = text::Trim(typed);
  // At most as many digits as the bound has, so that twenty digits are refused as a number, not by a column.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int residents = 0;
  std::from_chars(text.data(), text.data() + text.size(), residents);
  if (residents > kMostResidents) return std::nullopt;
  return std::to_string(residents);
}

std::optional<std::string> ResidentsRefusal(std::string_view caption, std::string_view typed) {
  if (KeptResidents(typed)) return std::nullopt;
  return Named(caption, text::Trim(typed)) + " не целое число от 0 до " + std::to_string(kMostResidents);
}

std::optional<std::string> InnRefusal(std::string_view caption, std::string_view typed) {
  const std::string_view text = text::Trim(typed);
  if (text.empty()) return std::nullopt;
  if ((text.size() == 10 || text.size() == 12) && text.find_first_not_of("0123456789") == std::string_view::npos)
    return std::nullopt;
  return Named(caption, text) + " не ИНН: в нём 10 или 12 цифр";
}

std::optional<double> TypedNumber(std::string_view typed) { return PlainDecimal(typed); }

std::optional<double> TypedQuantity(std::string_view typed) {
  const std::optional<double> value = PlainDecimal(typed);
  if (!value || !IsQuantity(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> QuantityRefusal(std::string_view caption, std::string_view typed) {
  const std::optional<double> value = PlainDecimal(typed);
  const std::string named = Named(caption, text::Trim(typed));
  if (!value) return named + " не число";
  if (*value > kLargestQuantity) return named + " больше наибольшего допустимого 99 999 999,999";
  if (!IsQuantity(*value)) return named + " не в целых тысячных";
  return std::nullopt;
}

std::optional<std::string> FactorRefusal(std::string_view caption, std::string_view typed) {
  const std::optional<double> value = PlainDecimal(typed);
  const std::string named = Named(caption, text::Trim(typed));
  if (!value) return named + " не число";
  if (*value > kLargestQuantity) return named + " больше наибольшего допустимого 99 999 999,999";
  return std::nullopt;
}

}  // namespace tv::data
