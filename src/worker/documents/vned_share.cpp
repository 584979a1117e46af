#include "worker/documents/vned_share.h"

#include <cmath>

#include "platform/os/decimal_round.h"

namespace tv::worker {
namespace {

// A group's share as a quantity at its average price; a group without an amount has no price and no share.
double QuantityOf(double share, const KindFigures& group) {
  if (os::Round(group.amount, 2) == 0) return 0;
  return share * group.quantity / group.amount;
}

}  // namespace

VnedShare ShareOfVned(double payments, KindFigures others, KindFigures kind2) {
  VnedShare share;
  const double v = std::abs(payments);
  if (os::Round(v, 2) == 0) return share;
  const double whole = others.amount + kind2.amount;
  if (os::Round(whole, 2) == 0) {
    share.unshared = true;
    return share;
  }
  share.others.amount = v * others.amount / whole;
  share.kind2.amount = v * kind2.amount / whole;
  share.others.quantity = QuantityOf(share.others.amount, others);
  share.kind2.quantity = QuantityOf(share.kind2.amount, kind2);
  return share;
}

}  // namespace tv::worker
