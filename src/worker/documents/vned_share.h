#pragma once
// The service user's payments are entries, not money received: the sheets of charges take them off the
// charges of the two groups of charge kinds (kind 2 and the others), in proportion to the groups' amounts,
// and turn each group's share into a quantity at the group's average price.
//
//   const worker::VnedShare share = worker::ShareOfVned(100, {10, 300}, {5, 100});
//   // share.amount = {75, 25}, share.quantity = {2.5, 1.25}

namespace tv::worker {

struct KindFigures {
  double quantity = 0;
  double amount = 0;
};

struct VnedShare {
  KindFigures others;    // the share of the kinds other than 2
  KindFigures kind2;     // the share of kind 2
  // The two amounts cancel out (or there are none): nothing can be shared and nothing is taken off.
  bool unshared = false;
};

// payments: the service user's payments of the group, either sign (their size is shared).
VnedShare ShareOfVned(double payments, KindFigures others, KindFigures kind2);

}  // namespace tv::worker
