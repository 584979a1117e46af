#pragma once
// Column names and types of a table as the database's system tables describe them.

#include <string>
#include <vector>

#include "platform/sql/connection.h"
#include "platform/value/value.h"

namespace tv::dbsetup {

struct TableColumn {
  std::string name;  // as stored: upper case for plain and quoted upper-case names
  std::string type;  // "VARCHAR(26)", "DOUBLE PRECISION", "INTEGER", "FLOAT", ...
  FieldType kind = FieldType::Text;
  bool not_null = false;
};

// The columns of a table in their order; empty when there is no such table. name is compared as stored,
// so a table created with a plain name is asked for in upper case.
std::vector<TableColumn> TableColumns(sql::Connection& connection, const std::string& table);

}  // namespace tv::dbsetup
