#pragma once
// The writing step of bulk reassignment (job 7): the accounts the panel selected get the new values,
// and their built addresses are rebuilt from the new parts, in one transaction.
//
//   int n = worker::Reassign(p.db.DataConnection, month, accounts, order.values);   // accounts: the job's own

#include <functional>

#include "data/period_code.h"
#include "data/tables.h"
#include "panels/reassignment.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/connection.h"

namespace tv::worker {

// Writes the new values and the rebuilt address of every visible row of `accounts` (the month's kart
// rows) into the month's kart table in one transaction on `connection`, and returns how many accounts
// it updated. Nothing is written when a statement fails: the error propagates after the rollback.
int Reassign(sql::Connection& connection, const data::PeriodCode& month, MemTable& accounts,
             const panels::NewValues& values);

struct ReassignOutcome {
  bool month_open = true;  // false: the month handed over is no longer the open month; nothing was done
  int selected = 0;
  int updated = 0;
};

// The whole job on `month`, the job's own tables: the open month's period list and accounts read, the
// order's selection made (told through `selected` before anything is written), the accounts written, and
// the month's accounts read again as the database now holds them.
ReassignOutcome ReassignMonth(sql::Query& query, const panels::Reassignment& order, data::Tables& month,
                              const std::function<void(int)>& selected);

}  // namespace tv::worker
