#include "worker/closing/closing_sum.h"

#include <cmath>

#include "platform/os/decimal_round.h"

namespace tv::worker {

namespace {

// Six places hold every amount the books keep (kopecks, and the thousandths older carries wrote) and a
// total of billions of roubles still fits a long long.
constexpr int kPlaces = 6;
constexpr long long kPerKopeck = 10'000;

long long Millionths(double amount) { return std::llround(os::Round(amount, kPlaces) * 1e6); }

}  // namespace

void ClosingSum::Add(double amount) { millionths_ += Millionths(amount); }

void ClosingSum::Subtract(double amount) { millionths_ -= Millionths(amount); }

long long ClosingSum::Kopecks() const {
  const long long whole = millionths_ / kPerKopeck, rest = millionths_ % kPerKopeck;
  if (rest >= kPerKopeck / 2) return whole + 1;
  if (rest <= -kPerKopeck / 2) return whole - 1;
  return whole;
}

}  // namespace tv::worker
