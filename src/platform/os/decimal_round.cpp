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
  // d.dddddddddddddde±X: fifteen significant digits and the power of ten of the first. Every amount the
  // program shows or writes comes through here, so the digits stay in buffers of their own.
  char sci[40];
  const char* const end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14).ptr;
  const char* const e = std::find(static_cast<const char*>(sci), end, 'e');
  char mantissa[16];
  long size = 0;
  for (const char* c = sci; c != e; ++c)
    if (*c != '.') mantissa[size++] = *c;
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

  // The digits kept: those before the point and `decimals` after it.
  long point = exponent + 1;
  const long keep = point + decimals;
  std::string digits;
  if (keep >= 0 && keep < size) {
    digits.assign(mantissa, static_cast<size_t>(keep));
    if (mantissa[keep] >= '5') {
      long k = keep - 1;
      for (; k >= 0 && digits[static_cast<size_t>(k)] == '9'; --k) digits[static_cast<size_t>(k)] = '0';
      if (k >= 0) {
        ++digits[static_cast<size_t>(k)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  } else if (keep >= 0) {
    digits.assign(mantissa, static_cast<size_t>(size));
    digits.append(static_cast<size_t>(keep - size), '0');
  }
  // Left-pad so that the digits hold the whole part (at least one digit) and the fraction.
  const long total = std::max(point, 1L) + decimals;
  if (static_cast<long>(digits.size()) < total) digits.insert(0, static_cast<size_t>(total) - digits.size(), '0');
  const size_t whole = digits.size() - static_cast<size_t>(decimals);
  d.fraction.assign(digits, whole, static_cast<size_t>(decimals));
  const size_t first = digits.find_first_not_of('0');
  if (first < whole) d.integer.assign(digits, first, whole - first);
  return d;
}

double Round(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const DecimalDigits d = RoundDecimal(value, decimals);
  std::string text = d.integer.empty() ? std::string("0") : d.integer;
  if (!d.fraction.empty()) text.append(".").append(d.fraction);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return value < 0 && !d.Zero() ? -rounded : rounded;
}

void AddExact(double& sum, double value, int decimals) {
  if (!std::isfinite(sum) || !std::isfinite(value)) {
    sum += value;
    return;
  }
  const double scale = std::pow(10.0, decimals);
  const long long units = std::llround(Round(sum, decimals) * scale) + std::llround(Round(value, decimals) * scale);
  sum = static_cast<double>(units) / scale;
}

}  // namespace tv::os
