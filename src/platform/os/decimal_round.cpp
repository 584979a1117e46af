#include "platform/os/decimal_round.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

namespace tv::os {

namespace {

// The largest whole number below which every whole number is a double.
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
// Powers of ten that are doubles exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t WholeTen(int power) {
  std::uint64_t ten = 1;
  for (; power > 0; --power) ten *= 10;
  return ten;
}

// |value| rounded to `decimals` places as a count of units of the last place, on its fifteen significant
// digits as RoundDecimal rounds it; nullopt when the count is not a double exactly (or the places too
// many for an exact power of ten), which the text form then handles.
std::optional<std::uint64_t> RoundedUnits(double value, int decimals) {
  if (decimals >= static_cast<int>(std::size(kExactTens))) return std::nullopt;
  // d.dddddddddddddde±X, correctly rounded from the binary value.
  char sci[40];
  const char* const end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14).ptr;
  std::uint64_t digits = 0;
  const char* c = sci;
  for (; c != end && *c != 'e'; ++c)
    if (*c != '.') digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
  int exponent = 0;
  std::from_chars(c + (c[1] == '+' ? 2 : 1), end, exponent);
  // The fifteen digits stand for digits * 10^(exponent - 14); the units keep `keep` of them.
  const int keep = exponent + 1 + decimals;
  if (keep < 0) return 0;
  if (keep <= 15) {
    const std::uint64_t dropped = WholeTen(15 - keep);
    return (digits + dropped / 2) / dropped;  // halves away from zero
  }
  if (keep > 16) return std::nullopt;  // a hundred times fifteen digits is past 2^53 already
  const std::uint64_t units = digits * WholeTen(keep - 15);
  if (units > kExactWhole) return std::nullopt;
  return units;
}

}  // namespace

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
  decimals = std::max(decimals, 0);
  if (value == 0) return 0;
  // The units are a double exactly and so is the power of ten: their quotient, rounded once by the
  // division, is the double nearest the rounded decimal, which is what reading its text gives.
  if (const std::optional<std::uint64_t> units = RoundedUnits(value, decimals)) {
    const double rounded = static_cast<double>(*units) / kExactTens[decimals];
    return value < 0 && *units != 0 ? -rounded : rounded;
  }
  const DecimalDigits d = RoundDecimal(value, decimals);
  std::string text = d.integer.empty() ? std::string("0") : d.integer;
  if (!d.fraction.empty()) text.append(".").append(d.fraction);
  double rounded = 0;
  // Rounded past the largest double (its fifteen digits round up): the value is whole long before that.
  if (std::from_chars(text.data(), text.data() + text.size(), rounded).ec != std::errc()) return value;
  return value < 0 && !d.Zero() ? -rounded : rounded;
}

bool SameRounded(double a, double b, int decimals) {
  if (!std::isfinite(a) || !std::isfinite(b)) return a == b || (std::isnan(a) && std::isnan(b));
  return Round(a, decimals) == Round(b, decimals);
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
