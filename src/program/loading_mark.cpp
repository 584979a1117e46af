/*
 * Share raises Program::loading when it is made and lowers it only once, on the first Done or when
 * the last LoadingMark copy releases it.
 */
#include "program/loading_mark.h"

#include <atomic>

#include "program/program.h"

namespace tv::program {

class LoadingMark::Share {
 public:
  explicit Share(Program& p) : p_(p) { ++p_.loading; }
  ~Share() { Done(); }
  Share(const Share&) = delete;
  Share& operator=(const Share&) = delete;
  void Done() {
    if (!done_.exchange(true)) --p_.loading;
  }

 private:
  Program& p_;
  std::atomic<bool> done_{false};
};

LoadingMark::LoadingMark(Program& program) : share_(std::make_shared<Share>(program)) {}

void LoadingMark::Done() { share_->Done(); }

}  // namespace tv::program
