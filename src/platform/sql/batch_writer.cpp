/*
 * Runs statements through RowBlocks when the pace asks for blocks, otherwise one by one, inside a
 * transaction that Run opens on demand; EndUnit counts units and commits when the pace is reached.
 */
#include "platform/sql/batch_writer.h"

namespace tv::sql {

BatchWriter::BatchWriter(Connection& connection, Pace pace) : connection_(connection), pace_(pace) {
  if (pace_.in_blocks) blocks_.emplace(connection_);
}

void BatchWriter::Run(const Statement& statement) {
  if (!transaction_) transaction_.emplace(connection_);
  if (blocks_)
    blocks_->Run(statement);
  else
    sql::Run(connection_, statement);
}

void BatchWriter::Flush() {
  if (blocks_) blocks_->Flush();
}

void BatchWriter::EndUnit() {
  ++units_;
  // With Every(1000), the thousandth EndUnit makes units_ 1000 against committed_ 0 and commits;
  // Once() keeps 0 here, so only Commit commits.
  if (pace_.units_per_commit > 0 && units_ - committed_ >= pace_.units_per_commit) Commit();
}

void BatchWriter::Commit() {
  if (transaction_) {
    struct Ended {  // a failed commit ends the transaction too: what follows starts a new one
      std::optional<Transaction>& t;
      ~Ended() { t.reset(); }
    } ended{transaction_};
    Flush();
    transaction_->Commit();
  }
  committed_ = units_;
}

}  // namespace tv::sql
