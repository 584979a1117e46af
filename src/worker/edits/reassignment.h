#pragma once
// The writing step of bulk reassignment (job 7): the accounts the panel selected get the new values,
// and their built addresses are rebuilt from the new parts, in one transaction; then the screen's copy of
// the month's accounts takes the same values.
//
//   data::Tables mine;
//   auto done = worker::ReassignMonth(p.db.PassTable, order, [](int n) { ... });   // the job's own read
//   worker::MirrorReassignment(p.tables.KartMemTable, order.values, done.written);   // once committed

#include <functional>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "panels/reassignment.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::worker {

// An account written, with the address it got.
struct WrittenAccount {
  std::string id, adr;
};

// Writes the new values and the rebuilt address of every visible row of `accounts` (rows of the month's
// kart with id, npi, uli, dom, korp and kv) into the month's kart table in one transaction on
// `connection`. Nothing is written when a statement fails: the error propagates after the rollback.
std::vector<WrittenAccount> Reassign(sql::Connection& connection, const data::PeriodCode& month, MemTable& accounts,
                                     const panels::NewValues& values);

struct ReassignOutcome {
  bool month_open = true;  // false: the month handed over is no longer the open month; nothing was done
  int selected = 0;
  std::vector<WrittenAccount> written;
};

// The job's work: the open month read from the database (the period list, and of the accounts the columns
// that select them and make their addresses, into a table of the job's own), the order's selection made
// (told through `selected` before anything is written) and the accounts written.
ReassignOutcome ReassignMonth(sql::Query& query, const panels::Reassignment& order,
                              const std::function<void(int)>& selected);

// After the commit: the written accounts of `accounts` (the screen's copy of the month) take the values
// and addresses written, in one replacement of its rows; its filter and index stay and apply to them.
void MirrorReassignment(MemTable& accounts, const panels::NewValues& values, const std::vector<WrittenAccount>& written);

}  // namespace tv::worker
