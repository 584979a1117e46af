/*
 * Runs statements on the two connections and lets main-database writes through only when RecNo
 * equals RecordCount, that is, on the last row.
 */
#include "data/statement_runner.h"

namespace tv::data {

bool StatementRunner::OpenMonthSelected() const {
  auto hold = periods_.Hold();
  return periods_.RecNo() == periods_.RecordCount();
}

void StatementRunner::ExecSQL(const sql::Statement& s) {
  if (!OpenMonthSelected()) return;
  db_.PassTable.Execute(s);
}

void StatementRunner::SExecSQL(const sql::Statement& s) { db_.smstab.Execute(s); }

}  // namespace tv::data
