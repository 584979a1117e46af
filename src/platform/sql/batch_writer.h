#pragma once
// A run of statements on one connection inside transactions the caller paces: committed after every N
// units of work (an account, a row of a file, whatever the caller counts with EndUnit), or once at the
// end. Every statement text is prepared once for the whole run (through the connection's statement
// cache), so a month's thousands of statements cost their execution, not their preparation. While a
// transaction is open the connection stays with this thread (see Transaction); between commits other
// threads get their turn.
//
//   sql::BatchWriter batch(connection, sql::BatchWriter::Every(1000));  // or BatchWriter::Once()
//   for (const Account& a : accounts) {
//     for (const sql::Statement& s : StatementsOf(a)) batch.Run(s);
//     batch.EndUnit();  // commits here after each thousandth account
//   }
//   batch.Commit();  // the rest; without it the destructor rolls back what is not committed yet
//
// A failing statement throws DbError; the units committed before it stay, the open part is rolled back
// when the batch is destroyed.
//
// In blocks (Pace::InBlocks), runs of one single-row write go to the engine several rows a statement
// (RowBlocks): a failing row's error is thrown by the call that sends its block (a later Run, Flush or
// Commit), so a job that reads back what it wrote, or tells which row failed, calls Flush first or keeps
// single statements.

#include <optional>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/row_blocks.h"

namespace tv::sql {

class BatchWriter {
 public:
  struct Pace {
    int units_per_commit = 0;  // 0: one commit at the end
    bool in_blocks = false;
    Pace InBlocks() const {
      Pace p = *this;
      p.in_blocks = true;
      return p;
    }
  };
  static Pace Once() { return {0}; }
  static Pace Every(int units) { return {units}; }

  BatchWriter(Connection& connection, Pace pace);
  BatchWriter(const BatchWriter&) = delete;
  BatchWriter& operator=(const BatchWriter&) = delete;

  void Run(const Statement& statement);
  // Sends the rows waiting for a block; nothing to do for a batch that is not in blocks.
  void Flush();
  // Ends one unit of work; commits when the pace says so.
  void EndUnit();
  // Commits what is open. The batch goes on: later statements start a new transaction.
  void Commit();
  // Units whose statements are committed.
  int CommittedUnits() const { return committed_; }

 private:
  Connection& connection_;
  Pace pace_;
  std::optional<Transaction> transaction_;
  std::optional<RowBlocks> blocks_;
  int units_ = 0, committed_ = 0;
};

}  // namespace tv::sql
