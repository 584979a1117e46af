// The service user's payments shared between the two groups of charge kinds: in proportion to the
// amounts, each share turned into a quantity at its group's average price, nothing shared (and no
// division by zero) when the amounts cancel out.

#include <gtest/gtest.h>

#include "worker/documents/vned_share.h"

namespace tv::worker {
namespace {

struct Case {
  const char* what;
  double payments;
  KindFigures others, kind2;
  KindFigures share_others, share_kind2;
  bool unshared;
};

TEST(VnedShare, SplitsByAmountAndPricesTheQuantities) {
  const Case cases[] = {
      {"both groups", 100, {10, 300}, {5, 100}, {2.5, 75}, {1.25, 25}, false},
      {"a refund shares its size", -100, {10, 300}, {5, 100}, {2.5, 75}, {1.25, 25}, false},
      {"kind 2 alone takes it whole", 40, {0, 0}, {4, 80}, {0, 0}, {2, 40}, false},
      {"no payments, nothing taken", 0, {10, 300}, {5, 100}, {0, 0}, {0, 0}, false},
      {"charges that cancel out", 100, {1, 100}, {-1, -100}, {0, 0}, {0, 0}, true},
      {"no charges at all", 100, {0, 0}, {0, 0}, {0, 0}, {0, 0}, true},
      {"a quantity without an amount has no price", 50, {3, 0}, {5, 100}, {0, 0}, {2.5, 50}, false},
  };
  for (const Case& c : cases) {
    const VnedShare s = ShareOfVned(c.payments, c.others, c.kind2);
    EXPECT_DOUBLE_EQ(s.others.amount, c.share_others.amount) << c.what;
    EXPECT_DOUBLE_EQ(s.others.quantity, c.share_others.quantity) << c.what;
    EXPECT_DOUBLE_EQ(s.kind2.amount, c.share_kind2.amount) << c.what;
    EXPECT_DOUBLE_EQ(s.kind2.quantity, c.share_kind2.quantity) << c.what;
    EXPECT_EQ(s.unshared, c.unshared) << c.what;
  }
}

}  // namespace
}  // namespace tv::worker
