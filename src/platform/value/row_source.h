#pragma once
// A stream of rows with named, typed columns: what a query result hands to an in-memory table.

#include <string>
#include <vector>

#include "platform/value/value.h"

namespace tv {

struct Column {
  std::string name;
  FieldType type = FieldType::Text;
};

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual const std::vector<Column>& Columns() const = 0;
  // Fills row with the next row's values (one per column); false when the rows are exhausted.
  virtual bool Next(std::vector<Value>& row) = 0;
  // The same row as views, valid until the next call: a table stores them without making Values first.
  // A source that holds its row in a buffer of its own (a database cursor) gives views into it.
  virtual bool NextViews(std::vector<ValueView>& row);

 private:
  std::vector<Value> viewed_;  // the row the default NextViews views
};

// A fully read result: the columns and every row, for callers that want the rows at once.
struct ResultSet {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;

  // Index of a column by name, compared without regard to ASCII case; -1 when absent.
  int ColumnIndex(std::string_view name) const;
};

ResultSet ReadAll(RowSource& source);

}  // namespace tv
