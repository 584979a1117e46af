#pragma once
// The new month of a closing in memory. The closing copies the closed month's tables into the new month
// with INSERT ... SELECT, sets the meters' previous readings and writes the balances (inserted from
// memory where they can be, else copied and updated); the rows it wrote are already in memory, so the
// new month is built from them with the same changes instead of being read back. A table is built in
// memory only where the copy takes the closed month's values as they stand: the same columns in the same
// places with the same types (a text column may grow wider), and the columns the closing changes of the
// types the changes assume. Any other table is read from the database, inside the closing's transaction.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// A balance row update of the new month, by account and charge kind: every row of that key takes it,
// and a later one for the same key wins, as the UPDATE statements leave them.
struct BalanceWrite {
  std::string id, pr_nach;
  double kol = 0, summa = 0;
  std::string id_tarif;  // for a row added
  bool added = false;    // a row the closed month lacks: inserted, not updated
  bool replaces = false;  // added in place of the closed month's rows of its key, which go
};

// The copy of the meters into the new month that also carries each current reading into the previous
// one ("VM_POKN" takes "VM_POKK" with a decimal point), when both tables have the same columns in the
// same order; nothing otherwise, and the copy and the carry then run as two statements.
std::optional<std::string> CountsCopyCarryingReadings(sql::Query& q, const data::PeriodCode& closed,
                                                      const data::PeriodCode& opened);

// Whether the new month's balances go into the database from memory, inserted row by row as
// BuildNewBalances leaves them, instead of a copy of the closed month's and an update of each changed row:
// when the closed month's SALDO copies its values as they stand and holds only texts and floating numbers,
// which bound back into an INSERT store exactly what the copy would. The new table's columns in their
// order then; nothing otherwise.
std::optional<std::vector<std::string>> BalanceColumnsFromMemory(sql::Query& q, const data::PeriodCode& closed,
                                                                 const data::PeriodCode& opened);

// Whether the database keeps a table's column as 64-bit floating numbers, as the rows in memory hold amounts:
// rows written from memory then store exactly what memory holds.
bool HoldsDoubles(sql::Query& q, const std::string& table, std::string_view column);

// The new month's balances in memory: the closed month's rows with the balance writes applied.
void BuildNewBalances(MemTable& closed_saldo, const std::vector<BalanceWrite>& balances, MemTable& saldo);

// Runs an INSERT into `table` for every row of `rows`, the values of the named columns, in the order the
// rows were loaded (as a copy of the table they were read from stores them).
void InsertRowsInLoadedOrder(MemTable& rows, const std::string& table, const std::vector<std::string>& columns,
                             const std::function<void(const sql::Statement&)>& run);

// Fills `month`'s eight tables for `opened`. closed_rows: the closed month's tables as the closing left
// them in memory after writing its history and recomputation (their rows are shared, not copied).
// balances_built: the new month's balances are in month.saldoMemTable already (BuildNewBalances).
// Returns the tables read from the database because their copy converts values.
std::vector<std::string> BuildNewMonth(sql::Query& q, const data::PeriodCode& closed, const data::PeriodCode& opened,
                                       data::Tables& closed_rows, const std::vector<BalanceWrite>& balances,
                                       data::Tables& month, bool balances_built = false);

}  // namespace tv::worker
