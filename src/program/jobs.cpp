/*
 * Keeps the job table, the codes waiting behind the current one, and each code's queue of
 * parameters, all under one mutex. HandOver either stores a code in focusPr or queues it,
 * TakeWaiting moves the next one up after a job ends, and Dispatch finds a job and runs it outside
 * the lock.
 */
#include "program/jobs.h"

#include <utility>

namespace tv::program {

void Jobs::Register(int code, Job job) {
  std::lock_guard lock(mutex_);
  jobs_[code] = std::move(job);
}

bool Jobs::Has(int code) const {
  std::lock_guard lock(mutex_);
  return jobs_.count(code) != 0;
}

void Jobs::SetPendingHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  pending_hook_ = std::move(hook);
}

void Jobs::HandOver(const std::string& code) {
  std::lock_guard lock(mutex_);
  HandOverLocked(code);
}

void Jobs::HandOver(const std::string& code, std::any parameters) {
  std::lock_guard lock(mutex_);
  parameters_[code].push_back(std::move(parameters));
  HandOverLocked(code);
}

std::any Jobs::TakeParameters(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto it = parameters_.find(code);
  if (it == parameters_.end() || it->second.empty()) return {};
  std::any taken = std::move(it->second.front());
  it->second.pop_front();
  return taken;
}

void Jobs::HandOverLocked(const std::string& code) {
  bool stored = false;
  focusPr_.Update([&](std::string& current) {
    // A code is stored only when nothing is current and nothing waits, so a new code never
    // overtakes an older waiting one.
    if (current.empty() && waiting_.empty()) {
      current = code;
      stored = true;
    }
  });
  if (!stored) {
    waiting_.push_back(code);
  } else if (pending_hook_) {
    pending_hook_();
  }
}

void Jobs::TakeWaiting() {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) return;
  // The queue moves only when focusPr has been emptied; a code still there keeps the front code
  // waiting.
  focusPr_.Update([&](std::string& current) {
    if (current.empty()) {
      current = waiting_.front();
      waiting_.pop_front();
    }
  });
}

size_t Jobs::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

bool Jobs::Dispatch(const std::string& marked) const {
  bool ran = false;
  for (int code : kDispatchOrder) {
    if (marked != "f" + std::to_string(code)) continue;
    Job job;
    {
      std::lock_guard lock(mutex_);
      auto it = jobs_.find(code);
      if (it == jobs_.end()) continue;
      // The job is copied under the lock and run after it, so a job that hands over or registers a
      // code does not block on mutex_.
      job = it->second;
    }
    job();
    ran = true;
  }
  return ran;
}

}  // namespace tv::program
