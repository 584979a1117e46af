#pragma once
// Where a run's statements go. The transactional sink runs one account's statements through ExecSQL (so
// the open-month rule holds) inside one transaction on the main connection: a failing statement takes the
// account's earlier ones back with it (the card's own runs go through its write turns instead). A
// whole-month run may write through a batch writer instead, its commits paced by the job (after every N
// accounts, or once for the month), or through a batch on a thread of its own.

#include <functional>
#include <vector>

#include "data/connections.h"
#include "data/statement_runner.h"
#include "platform/sql/batch_thread.h"
#include "platform/sql/batch_writer.h"
#include "platform/sql/query.h"

namespace tv::billing {

using StatementSink = std::function<void(const std::vector<sql::Statement>&)>;

StatementSink TransactionalSink(data::StatementRunner& runner, sql::Connection& connection);

// Each account's statements as one unit of the batch; in an older month nothing is written, as ExecSQL
// writes nothing there. The job commits the batch when the run is done.
StatementSink BatchedSink(data::StatementRunner& runner, sql::BatchWriter& batch);

// As BatchedSink, the statements handed to a batch that runs them on a thread of its own while the run
// computes the next accounts. The job commits the batch when the run is done; a failed statement's error
// comes back at a later account's hand-over or at the commit, and nothing is committed.
StatementSink ThreadedSink(data::StatementRunner& runner, sql::BatchThread& batch);

// Drops every statement: a run that only computes.
StatementSink NoWrites();

}  // namespace tv::billing
