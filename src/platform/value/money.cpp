#include "platform/value/money.h"

#include <cmath>

namespace tv {
namespace {

// Whole units of 1/parts: the value times parts lies within a millionth of a whole number. A value under half
// a unit that is not zero (1e-300) is refused by it, as it would be stored as something no file wrote.
bool WholeParts(double value, double parts) {
  const double scaled = value * parts;
  return std::fabs(scaled - std::round(scaled)) < 1e-6 && (value == 0 || std::round(scaled) != 0);
}

}  // namespace

bool IsMoneyAmount(double value) {
  return std::isfinite(value) && std::fabs(value) <= kLargestAmount && WholeParts(value, 100);
}

bool IsQuantity(double value) {
  return std::isfinite(value) && std::fabs(value) <= kLargestQuantity && WholeParts(value, 1000);
}

}  // namespace tv
