#pragma once
// The fixed tables of the main database, from db/schema/main.sql (compiled in), and the rows that the
// program expects to find in them before it first runs.

#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/connection.h"

namespace tv::dbsetup {

// Splits a script into statements: lines starting with "--" are dropped, a statement ends with ";".
std::vector<std::string> SplitSqlScript(std::string_view script);

// The CREATE statements of the fixed tables and their indexes, in file order.
std::vector<std::string> FixedTableStatements();

void CreateFixedTables(sql::Connection& main);

// The one row of the requisites (last) and of the SMS settings (sms): the program updates them without a
// condition and inserts none. The act number starts at 1, every switch is off.
void InsertSingleRows(sql::Connection& main);

}  // namespace tv::dbsetup
