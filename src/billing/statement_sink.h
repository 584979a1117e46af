#pragma once
// Where a run's statements go. The program's sink runs one account's statements through ExecSQL (so the
// open-month rule holds) inside one transaction on the main connection: a failing statement takes the
// run's earlier ones back with it.

#include <functional>
#include <vector>

#include "data/connections.h"
#include "data/statement_runner.h"
#include "platform/sql/query.h"

namespace tv::billing {

using StatementSink = std::function<void(const std::vector<sql::Statement>&)>;

StatementSink TransactionalSink(data::StatementRunner& runner, sql::Connection& connection);

// Drops every statement: a run that only computes.
StatementSink NoWrites();

}  // namespace tv::billing
