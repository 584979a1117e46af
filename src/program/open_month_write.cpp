/*
 * Guards a panel's write: outside the open month it is refused, otherwise the statement runs.
 */
#include "program/open_month_write.h"

#include "program/program.h"

namespace tv::program {

bool WriteInOpenMonth(Program& p, const sql::Statement& statement) {
  if (!p.runner.OpenMonthSelected()) {
    p.Refuse(kOlderMonthLocked);
    return false;
  }
  p.runner.ExecSQL(statement);
  return true;
}

}  // namespace tv::program
