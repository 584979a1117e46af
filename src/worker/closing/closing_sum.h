#pragma once
// An account's money at a closing added up the same way whoever adds it: the carry that writes the new
// month's balances and the check that proves them before the commit. Each amount goes in as a whole
// number of millionths, so the total is exact and the same in any order of the rows; it comes out in
// kopecks, halves away from zero.

namespace tv::worker {

class ClosingSum {
 public:
  void Add(double amount);
  void Subtract(double amount);
  // The total in whole kopecks, halves away from zero.
  long long Kopecks() const;

 private:
  long long millionths_ = 0;
};

}  // namespace tv::worker
