#pragma once
// The table set of one month, the one place where a month's tables, indexes and keys are made, whichever
// job makes it: month closing, the first load and a new program folder. Amount, quantity and balance
// columns are double precision: a 32-bit float cannot hold kopecks above 131 072 roubles.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "platform/sql/query.h"

namespace tv::worker {

// DOG of KART is 26 characters wide when the first load makes the month, 50 when month closing does.
enum class DogWidth { FirstLoad = 26, MonthClosing = 50 };

struct MonthTableStatement {
  std::string table;      // the base name, as the month closing's copy step names it ("KART")
  std::string create;     // the CREATE TABLE statement
  bool message_database;  // stopi lives in the message database
};

// The nine statements in their order: KART, KART_U, TARIF, UDOB, COUNTS, SALDO, nach, PLAT, stopi.
std::vector<MonthTableStatement> MonthTableStatements(const data::PeriodCode& month, DogWidth dog);

// The indexes of a month's tables and the board's unique key on its id (data::BoardKeyStatement), each
// with the base name of its table ("KART_U", "stopi") and its database. Every month table is read and
// updated by "... where ID=", which would otherwise scan it.
struct MonthIndex {
  std::string table;
  std::string create;
  bool message_database = false;
};
std::vector<MonthIndex> MonthIndexes(const data::PeriodCode& month);

// The period row of a new month: id is the number of months already listed + 1.
sql::Statement PeriodRowStatement(int id, const data::PeriodCode& month);

using MonthStatementRunner = std::function<void(const sql::Statement&)>;

// Makes a month whoever makes it: the nine tables, then their indexes and keys. exec_main runs a statement
// on the main database, exec_message on the message database. made, when given, is told of each table
// once it is made (a job that fails drops what it made). The indexes of the tables named in filled_first
// are not made: they come back, in their order, to a caller that fills those tables first and then makes
// them (an index made on a full table is built in one sorted pass).
std::vector<MonthIndex> MakeMonth(const data::PeriodCode& month, DogWidth dog, const MonthStatementRunner& exec_main,
                                  const MonthStatementRunner& exec_message,
                                  const std::function<void(const MonthTableStatement&)>& made = {},
                                  const std::set<std::string, std::less<>>& filled_first = {});

// The period row, then the month (MakeMonth).
void CreateMonthTables(const data::PeriodCode& month, int period_id, DogWidth dog,
                       const MonthStatementRunner& exec_main, const MonthStatementRunner& exec_message);

}  // namespace tv::worker
