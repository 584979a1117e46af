#include "platform/os/decimal_round.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tv::os {

DecimalDigits RoundDecimal(double value, int decimals) {
  decimals = std::max(decimals, 0);
  DecimalDigits d;
  if (value == 0) {
    d.fraction.assign(static_cast<size_t>(decimals), '0');
    return d;
  }
  // d.dddddddddddddde±X: fifteen significant digits and the power of ten of the first.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = sci.find('e');
  std::string mantissa;
  for (char ch : sci.substr(0, e))
    if (ch != '.') mantissa += ch;
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

  // The digits kept: those before the point and `decimals` after it.
  long point = exponent + 1;
  const long keep = point + decimals;
  std::string digits;
  if (keep >= 0 && keep < static_cast<long>(mantissa.size())) {
    digits = mantissa.substr(0, static_cast<size_t>(keep));
    if (mantissa[static_cast<size_t>(keep)] >= '5') {
      long k = static_cast<long>(digits.size()) - 1;
      for (; k >= 0 && digits[static_cast<size_t>(k)] == '9'; --k) digits[static_cast<size_t>(k)] = '0';
      if (k >= 0) {
        ++digits[static_cast<size_t>(k)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  } else if (keep >= 0) {
    digits = mantissa + std::string(static_cast<size_t>(keep) - mantissa.size(), '0');
  }
  // Left-pad so that the digits hold the whole part (at least one digit) and the fraction.
  const long total = std::max(point, 1L) + decimals;
  if (static_cast<long>(digits.size()) < total) digits.insert(0, static_cast<size_t>(total) - digits.size(), '0');
  d.fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
  d.integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  const size_t first = d.integer.find_first_not_of('0');
  d.integer = first == std::string::npos ? std::string() : d.integer.substr(first);
  return d;
}

double Round(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const DecimalDigits d = RoundDecimal(value, decimals);
  std::string text = (d.integer.empty() ? "0" : d.integer) + (d.fraction.empty() ? "" : "." + d.fraction);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return value < 0 && !d.Zero() ? -rounded : rounded;
}

}  // namespace tv::os
