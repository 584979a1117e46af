#include "worker/month/pass_beside.h"

#include <utility>

namespace tv::worker {

namespace {

// Statements waiting for the connection at most: the pass waits beyond, so memory stays flat whatever
// the size of the month.
constexpr size_t kMostWaiting = 16384;

// Thrown into the pass at its hand-over once the caller has given up on it.
struct PassStopped {};

}  // namespace

PassBeside::PassBeside(Pass pass)
    : thread_([this, pass = std::move(pass)] {
        std::exception_ptr error;
        try {
          pass([this](const std::vector<sql::Statement>& statements) { HandOver(statements); });
        } catch (const PassStopped&) {
        } catch (...) {
          error = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        ended_ = true;
        changed_.notify_all();
      }) {}

PassBeside::~PassBeside() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PassBeside::HandOver(const std::vector<sql::Statement>& statements) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stop_ || waiting_.size() < kMostWaiting; });
  if (stop_) throw PassStopped{};
  waiting_.insert(waiting_.end(), statements.begin(), statements.end());
  changed_.notify_all();
}

std::vector<sql::Statement> PassBeside::Take(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) changed_.wait(lock, [&] { return ended_ || !waiting_.empty(); });
  if (waiting_.empty()) {
    if (error_) std::rethrow_exception(error_);
    return {};
  }
  std::vector<sql::Statement> taken(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
  waiting_.clear();
  changed_.notify_all();  // room for the pass
  return taken;
}

void PassBeside::RunReady(sql::BatchWriter& batch) {
  for (const sql::Statement& s : Take(false)) batch.Run(s);
}

void PassBeside::RunAll(sql::BatchWriter& batch) {
  for (;;) {
    const std::vector<sql::Statement> taken = Take(true);
    if (taken.empty()) return;  // ended, everything run
    for (const sql::Statement& s : taken) batch.Run(s);
  }
}

}  // namespace tv::worker
