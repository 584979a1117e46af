#include "platform/sql/batch_thread.h"

#include <utility>

#include "platform/sql/batch_writer.h"
#include "platform/sql/db_error.h"

namespace tv::sql {

namespace {

// Statements gathered before a hand-over: one lock and one wake-up per few hundred, not per account.
constexpr size_t kHandOverStatements = 256;
// Statements waiting for the engine at most: the caller waits beyond, so memory stays flat.
constexpr size_t kMostWaitingStatements = 16384;

}  // namespace

BatchThread::BatchThread(Connection& connection) : connection_(connection), thread_([this] { Work(); }) {}

BatchThread::~BatchThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BatchThread::Run(const std::vector<Statement>& statements) {
  gathered_.insert(gathered_.end(), statements.begin(), statements.end());
  if (gathered_.size() < kHandOverStatements) return;
  HandOver(std::exchange(gathered_, {}));
}

void BatchThread::HandOver(std::vector<Statement>&& statements) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return error_ || ended_ || waiting_statements_ < kMostWaitingStatements; });
  if (error_) std::rethrow_exception(error_);
  if (ended_) throw DbError("Пакет записей уже завершён");
  waiting_statements_ += statements.size();
  waiting_.push_back(std::move(statements));
  lock.unlock();
  changed_.notify_all();
}

void BatchThread::Commit() {
  if (!gathered_.empty()) HandOver(std::exchange(gathered_, {}));
  std::unique_lock lock(mutex_);
  if (error_) std::rethrow_exception(error_);
  commit_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return ended_; });
  if (error_) std::rethrow_exception(error_);
}

void BatchThread::Work() {
  // The transaction is opened, used and ended on this thread only; going out of scope without its
  // commit it rolls back.
  BatchWriter batch(connection_, BatchWriter::Once());
  std::unique_lock lock(mutex_);
  auto end = [&](std::exception_ptr error) {
    error_ = std::move(error);
    ended_ = true;
    waiting_.clear();
    waiting_statements_ = 0;
    changed_.notify_all();
  };
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || commit_ || !waiting_.empty(); });
    if (stop_) return end(nullptr);
    if (!waiting_.empty()) {
      std::vector<Statement> next = std::move(waiting_.front());
      waiting_.pop_front();
      waiting_statements_ -= next.size();
      lock.unlock();
      changed_.notify_all();  // room for the caller
      try {
        for (const Statement& s : next) batch.Run(s);
      } catch (...) {
        lock.lock();
        return end(std::current_exception());
      }
      lock.lock();
      continue;
    }
    // Asked to commit, and everything handed over has run.
    lock.unlock();
    try {
      batch.Commit();
    } catch (...) {
      lock.lock();
      return end(std::current_exception());
    }
    lock.lock();
    return end(nullptr);
  }
}

}  // namespace tv::sql
