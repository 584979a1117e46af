#pragma once
// Many rows into one table: one prepared insert reused for every row, all rows in one transaction (a
// batch writer committed once). The statement runners commit each statement alone, which is what the
// program's edits need but makes loading hundreds of thousands of rows take minutes.

#include <memory>
#include <string>
#include <vector>

#include "platform/sql/connection.h"
#include "platform/value/value.h"

namespace tv::dbsetup {

class BatchInsert {
 public:
  // Makes "insert into table (columns...) values (?...)", run in one transaction from the first row on.
  // Column types are read from the database, so a value is bound in the form its column takes (text
  // into VARCHAR, a number into DOUBLE PRECISION or INTEGER).
  BatchInsert(sql::Connection& connection, const std::string& table, const std::vector<std::string>& columns);
  ~BatchInsert();
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  // One value per column; a null Value writes NULL. Raises DbError with the database's message.
  void Add(const std::vector<Value>& row);
  // Commits every row added; without it the destructor rolls them back.
  void Commit();
  size_t Rows() const { return rows_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  size_t rows_ = 0;
};

}  // namespace tv::dbsetup
