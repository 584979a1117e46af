/*
 * Builds NEW_TABLE's insert with all six values bound and the date in the workstation's short-date
 * form, then runs it through the caller's StatementRunner.
 */
#include "cards/chronology_row.h"

#include "platform/os/workstation_format.h"

namespace tv::cards {

sql::Statement ChronologyInsert(const ChronologyRow& row) {
  return {"insert into NEW_TABLE (ID, dat, tx, znach, oper, dei) values (?, ?, ?, ?, ?, ?)",
          {row.id, os::FormatShortDate(row.dat), row.tx, row.znach, row.oper, row.dei}};
}

void WriteChronologyRow(data::StatementRunner& runner, const ChronologyRow& row) {
  runner.ExecSQL(ChronologyInsert(row));
}

}  // namespace tv::cards
