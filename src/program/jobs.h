#pragma once
// Job codes for the document and batch worker. Producers (menu items, panel fields, F4) hand a code over
// with HandOver; the worker takes it from `focusPr` and runs the job registered for it. The worker tests
// the codes in one fixed order (kDispatchOrder); a code without a job runs nothing.
//
// A code handed over while a job is pending or running never replaces it: it waits, in order, until the
// worker has ended that job (the worker calls TakeWaiting after its end step). A code stored at once is
// told to the pending hook (the program shows the busy marks from it).

#include <any>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/form/shared_string.h"

namespace tv::program {

// The order in which the worker compares `focusPr` with the marked codes. A renamed street or settlement
// (38, 39) takes its accounts along in the book's own write, not as a job of the worker.
inline constexpr std::array<int, 40> kDispatchOrder = {45, 44, 43, 42, 41, 40, 37, 36, 35, 34, 33, 32, 31, 30,
                                                       26, 25, 24, 22, 23, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                                       12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  1,  2};

class Jobs {
 public:
  using Job = std::function<void()>;

  explicit Jobs(tv::form::SharedString& focusPr) : focusPr_(focusPr) {}

  // Registers the job of a code (1-45); a later registration replaces an earlier one.
  void Register(int code, Job job);
  bool Has(int code) const;
  // Called, under the jobs' lock, each time a hand-over stores its code in focusPr at once.
  void SetPendingHook(std::function<void()> hook);

  // Stores code ("23") in focusPr when it is empty, else keeps it until the current job has ended.
  void HandOver(const std::string& code);
  // The same with what the job is to work on, taken when the job is handed over rather than when it
  // starts (a later hand-over of the same code must not change it); the job takes it with TakeParameters.
  void HandOver(const std::string& code, std::any parameters);
  // The oldest parameters handed over with code and not yet taken; an empty any when there are none.
  std::any TakeParameters(const std::string& code);
  // The worker, after a job's end step: moves the next waiting code into focusPr (when it is empty).
  void TakeWaiting();
  size_t Waiting() const;

  // Runs every job whose marked code ("f" + code) equals marked, testing in kDispatchOrder; returns
  // whether one ran. Exceptions of the job reach the caller.
  bool Dispatch(const std::string& marked) const;

 private:
  void HandOverLocked(const std::string& code);
  tv::form::SharedString& focusPr_;
  mutable std::mutex mutex_;
  std::map<int, Job> jobs_;
  std::deque<std::string> waiting_;
  std::map<std::string, std::deque<std::any>> parameters_;
  std::function<void()> pending_hook_;
};

}  // namespace tv::program
