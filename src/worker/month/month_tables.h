#pragma once
// The table set of one month: the period row and the nine CREATE TABLE statements that month closing
// and the first load both run. Amount, quantity and balance columns are double precision: a 32-bit
// float cannot hold kopecks above 131 072 roubles.

#include <functional>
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

// Index statements on each month table's account key (and the meter and service row keys); the
// tables are read and updated by "... where ID=" everywhere, which would otherwise scan them.
std::vector<std::string> MonthIndexStatements(const data::PeriodCode& month);

// The same indexes with the base name of the table each one is on ("KART_U").
struct MonthIndex {
  std::string table;
  std::string create;
};
std::vector<MonthIndex> MonthIndexes(const data::PeriodCode& month);

// The period row of a new month: id is the number of months already listed + 1.
sql::Statement PeriodRowStatement(int id, const data::PeriodCode& month);

// Runs the period row, then the nine CREATE statements with their indexes and the board's unique key on
// its id (data::BoardKeyStatement). exec_main runs a statement
// on the main database (the open-month statement runner), exec_message on the message database.
// after_create, when given, runs right after each of the six quoted tables is made (month closing
// copies the old month's rows there).
void CreateMonthTables(const data::PeriodCode& month, int period_id, DogWidth dog,
                       const std::function<void(const sql::Statement&)>& exec_main,
                       const std::function<void(const sql::Statement&)>& exec_message,
                       const std::function<void(const std::string& table)>& after_create = {});

}  // namespace tv::worker
