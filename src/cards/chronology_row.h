#pragma once
// One row of the accounts' chronology (NEW_TABLE), the trail of what was changed on an account and by whom.
// Every writer of the card, the panels and the payments inserts it here, so the layout is one: the account's
// id, the workstation's date as "dd.mm.yyyy", the free text, the value (numbers with a point), the user and
// the action. Rows are only ever added.
//
// The insert goes through ExecSQL, so nothing is written while an older month is selected, and it runs in
// the transaction the caller holds open on this thread (if any): a change and its chronology row are kept or
// lost together.

#include <chrono>
#include <string>

#include "data/statement_runner.h"
#include "platform/sql/query.h"

namespace tv::cards {

struct ChronologyRow {
  std::string id;     // ID of kart
  std::string tx;     // free text (a payment's remark); empty when there is none
  std::string znach;  // the value: an amount, a reading, a name; empty when there is none
  std::string oper;   // the logged-in user
  std::string dei;    // the action, mostly followed by the new value
  std::chrono::year_month_day dat;  // the workstation's date of the change
};

// The insert with every value bound.
sql::Statement ChronologyInsert(const ChronologyRow& row);

// Writes the row through ExecSQL. Throws what the database throws (a text longer than its column).
void WriteChronologyRow(data::StatementRunner& runner, const ChronologyRow& row);

}  // namespace tv::cards
