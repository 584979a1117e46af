#pragma once
// A batch of statements run on a thread of its own, for a job that computes its statements as it goes:
// the engine runs the statements handed over, in order and in one transaction on the connection, while
// the caller computes the next ones. The first failing statement ends the run: its error comes back to
// the caller at the next hand-over or at Commit, and nothing is committed. Destroyed without Commit,
// the transaction rolls back (on the batch's thread, before the destructor returns).
//
//   sql::BatchThread batch(connection);
//   for (const Account& a : accounts) batch.Run(StatementsOf(a));
//   batch.Commit();
//
// While the batch lives its transaction holds the connection, as a BatchWriter's does: statements of
// other threads on it wait.

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::sql {

class BatchThread {
 public:
  explicit BatchThread(Connection& connection);
  ~BatchThread();
  BatchThread(const BatchThread&) = delete;
  BatchThread& operator=(const BatchThread&) = delete;

  // Hands the statements over; throws the error of a statement handed over earlier, if one failed.
  void Run(const std::vector<Statement>& statements);
  // Waits until every statement handed over has run, then commits; throws the first failure.
  void Commit();

 private:
  void HandOver(std::vector<Statement>&& statements);
  void Work();

  Connection& connection_;
  std::vector<Statement> gathered_;  // the caller's statements not handed over yet

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<Statement>> waiting_;
  size_t waiting_statements_ = 0;
  bool commit_ = false, stop_ = false, ended_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace tv::sql
