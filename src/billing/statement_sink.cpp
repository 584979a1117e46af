/*
 * Makes the sinks a run hands each account's statements to. Each one skips an empty list and a
 * month that is not the open one. The statements then run either inside one transaction, as one
 * unit of a batch writer, or on the batch thread.
 */
#include "billing/statement_sink.h"

#include "platform/sql/connection.h"

namespace tv::billing {

StatementSink TransactionalSink(data::StatementRunner& runner, sql::Connection& connection) {
  return [&runner, &connection](const std::vector<sql::Statement>& statements) {
    // In an older month ExecSQL writes nothing: no transaction is opened either.
    if (statements.empty() || !runner.OpenMonthSelected()) return;
    // Commit is reached only if every ExecSQL returns; if one throws, the transaction is left
    // uncommitted as the exception passes.
    sql::Transaction transaction(connection);
    for (const sql::Statement& s : statements) runner.ExecSQL(s);
    transaction.Commit();
  };
}

StatementSink BatchedSink(data::StatementRunner& runner, sql::BatchWriter& batch) {
  return [&runner, &batch](const std::vector<sql::Statement>& statements) {
    if (statements.empty() || !runner.OpenMonthSelected()) return;
    for (const sql::Statement& s : statements) batch.Run(s);
    // Commits are not made here: the job decides when the batch is committed.
    batch.EndUnit();
  };
}

StatementSink ThreadedSink(data::StatementRunner& runner, sql::BatchThread& batch) {
  return [&runner, &batch](const std::vector<sql::Statement>& statements) {
    if (statements.empty() || !runner.OpenMonthSelected()) return;
    batch.Run(statements);
  };
}

StatementSink NoWrites() {
  return [](const std::vector<sql::Statement>&) {};
}

}  // namespace tv::billing
