#pragma once
// The worker's own copy of the open month: the period list and the eight month tables read from the
// database into tables apart from the screen's, which a card may have filtered to one account or moved
// to an older month. A whole-month job computes on this copy and shows the result on the screen only
// after its writes are committed.

#include <span>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/sql/query.h"

namespace tv::worker {

// The eight month tables in the order the worker loads them: udob, tarif, kart_u, Kart, saldo, nach,
// Plat, counts.
inline constexpr const char* kMonthBases[] = {"udob", "tarif", "kart_u", "Kart", "saldo", "nach", "Plat", "counts"};
MemTable& MonthTable(data::Tables& t, std::string_view base);

// Reads the period list (by id) into PERIODMemTable and stands on its last row; returns that month.
data::PeriodCode LoadPeriods(sql::Query& q, data::Tables& t);
// Reads the period list and, of the open month, the accounts and the meters: what the lists need that
// read no charges or payments. Returns the open month.
data::PeriodCode LoadOpenMonthAccounts(sql::Query& q, data::Tables& t);
// The order the whole month is read in: the tables kept in an index order first, so that their rows are
// sorted while the tables without one are fetched.
std::vector<const char*> MonthReadOrder(data::Tables& t);
// Reads the eight tables of the month in MonthReadOrder, or those of `bases` only, in the order given (a
// table with an index read last is sorted after the fetch instead of beside it).
void LoadMonthTables(sql::Query& q, const data::PeriodCode& month, data::Tables& t);
void LoadMonthTables(sql::Query& q, const data::PeriodCode& month, data::Tables& t, std::span<const char* const> bases);

// Reads only the named columns of month tables ("ID, SUMMA"), for a job that needs a few of many; the
// rows stay in the table's order.
struct MonthColumns {
  const char* base;
  std::string columns;
};
void LoadMonthColumns(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                      std::span<const MonthColumns> tables);
// The same in the order a whole read gives: each table keeps its index, whose fields the columns name.
void LoadMonthColumnsInOrder(sql::Query& q, const data::PeriodCode& month, data::Tables& t,
                             std::span<const MonthColumns> tables);

// Puts the copy on the screen: the period list on its last row and the eight month tables, as a reload
// of the open month leaves them. Each table is held while it is replaced.
void ShowMonth(data::Tables& from, data::Tables& screen);
// The same with the month tables of `bases` only; the screen's others stay as they are.
void ShowMonth(data::Tables& from, data::Tables& screen, std::span<const char* const> bases);

}  // namespace tv::worker
