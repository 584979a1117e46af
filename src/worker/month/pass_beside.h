#pragma once
// A whole-month pass computed on a thread of its own while the caller's connection runs other
// statements: on the embedded engine the engine's work and the pass's arithmetic each take one core, so
// the closing waits for the longer of the two instead of for both. The pass hands its statements over in
// order; they wait, a bounded number at a time, until the caller runs them on its connection, between its
// own statements or all at once at the end. The pass never touches the connection.
//
//   PassBeside pass([&](const billing::StatementSink& out) { billing::RecomputeAllAccounts(t, out, bounds); });
//   for (const sql::Statement& s : others) {
//     batch.Run(s);
//     pass.RunReady(batch);  // what the pass has made so far, in its order
//   }
//   pass.RunAll(batch);  // the rest, once the pass has ended; its failure is thrown here
//
// Destroyed before RunAll has returned (the caller failed), the pass is stopped at its next hand-over and
// waited for: nothing it touches outlives it.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "billing/statement_sink.h"
#include "platform/sql/batch_writer.h"

namespace tv::worker {

class PassBeside {
 public:
  using Pass = std::function<void(const billing::StatementSink& out)>;
  explicit PassBeside(Pass pass);
  ~PassBeside();
  PassBeside(const PassBeside&) = delete;
  PassBeside& operator=(const PassBeside&) = delete;

  // Runs the statements handed over so far, without waiting for more; throws the pass's failure.
  void RunReady(sql::BatchWriter& batch);
  // Runs every statement of the pass as it comes, until the pass has ended; throws its failure.
  void RunAll(sql::BatchWriter& batch);

 private:
  void HandOver(const std::vector<sql::Statement>& statements);
  // Takes what waits; with `wait`, first waits until something does or the pass has ended.
  std::vector<sql::Statement> Take(bool wait);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<sql::Statement> waiting_;
  bool ended_ = false, stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace tv::worker
