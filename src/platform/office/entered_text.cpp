#include "platform/office/entered_text.h"

#include <charconv>
#include <chrono>

#include "platform/office/number_format.h"
#include "platform/os/workstation_format.h"

namespace tv::office {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
// Digits a double carries exactly; a longer figure is no amount.
constexpr size_t kMaxSignificant = 15;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// "dd.mm.yyyy" with a day the calendar has, from 1901 on (the day numbers of 1900 differ between readers).
std::optional<EnteredNumber> ReadDate(std::string_view s, bool date1904) {
  if (s.size() != 10 || s[2] != '.' || s[5] != '.') return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!Digit(s[i])) return std::nullopt;
  auto part = [&](size_t at, size_t n) {
    int v = 0;
    std::from_chars(s.data() + at, s.data() + at + n, v);
    return v;
  };
  using namespace std::chrono;
  const year_month_day date{year{part(6, 4)}, month{static_cast<unsigned>(part(3, 2))}, day{static_cast<unsigned>(part(0, 2))}};
  if (!date.ok() || date.year() < year{1901}) return std::nullopt;
  const year_month_day epoch = date1904 ? year{1904} / January / 1 : year{1899} / December / 30;
  return EnteredNumber{static_cast<double>((sys_days{date} - sys_days{epoch}).count()), std::string(os::kShortDateFormat)};
}

std::optional<EnteredNumber> ReadFigure(std::string_view s) {
  std::string plain;  // the figure as from_chars reads it
  size_t i = 0;
  if (i < s.size() && s[i] == '-') plain += s[i++];
  // The whole part: digits, or groups of three after a first group of one to three, split by spaces.
  size_t whole_digits = 0, group = 0;
  bool grouped = false;
  while (i < s.size()) {
    if (Digit(s[i])) {
      plain += s[i++];
      ++whole_digits;
      ++group;
      continue;
    }
    const size_t space = s[i] == ' ' ? 1 : s.substr(i).starts_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
    if (!space) break;
    if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
    grouped = true;
    group = 0;
    i += space;
  }
  if (whole_digits == 0 || (grouped && group != 3)) return std::nullopt;
  const size_t first_digit = plain.front() == '-' ? 1 : 0;
  if (whole_digits > 1 && plain[first_digit] == '0') return std::nullopt;
  size_t decimals = 0;
  if (i < s.size() && s[i] == os::kDecimalSeparator) {
    plain += '.';
    for (++i; i < s.size() && Digit(s[i]); ++i, ++decimals) plain += s[i];
    if (decimals == 0) return std::nullopt;
  }
  const bool percent = i < s.size() && s[i] == '%';
  if (percent) ++i;
  if (i != s.size() || whole_digits + decimals > kMaxSignificant) return std::nullopt;
  if (!grouped && !decimals && !percent && whole_digits >= kLongDigits) return std::nullopt;

  double value = 0;
  if (std::from_chars(plain.data(), plain.data() + plain.size(), value).ec != std::errc()) return std::nullopt;
  if (value == 0) {
    if (plain.front() == '-') return std::nullopt;  // "-0,00" shows no minus as a number
    value = 0;
  }
  std::string format = grouped ? "#,##0" : "0";
  if (decimals) format += "." + std::string(decimals, '0');
  if (percent) {
    value /= 100;
    format += '%';
  }
  return EnteredNumber{value, std::move(format)};
}

std::string Spaced(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.substr(i).starts_with(kNoBreakSpace)) {
      out += ' ';
      i += kNoBreakSpace.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

bool ShowsAs(std::string_view shown, std::string_view text) { return shown == text || Spaced(shown) == Spaced(text); }

std::optional<EnteredNumber> ReadEnteredNumber(std::string_view text, bool date1904) {
  if (text.empty() || !(Digit(text.front()) || text.front() == '-')) return std::nullopt;
  std::optional<EnteredNumber> read = ReadDate(text, date1904);
  if (!read) read = ReadFigure(text);
  // The number must show as the text did, or the text stays as it was written. A plain figure of at most
  // fifteen digits always does (its format rounds on fifteen digits); the others are shown to be sure.
  const bool plain = read && read->format.find_first_of("#%d") == std::string::npos;
  if (read && !plain && !ShowsAs(FormatNumber(read->value, read->format, date1904), text)) return std::nullopt;
  return read;
}

}  // namespace tv::office
