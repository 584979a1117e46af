#pragma once
// Tables for the tests: a row source over rows written in the test, and a loader.

#include <vector>

#include "platform/memtable/memtable.h"
#include "platform/value/row_source.h"

namespace tv::testing {

class Rows : public RowSource {
 public:
  Rows(std::vector<Column> columns, std::vector<std::vector<Value>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}
  const std::vector<Column>& Columns() const override { return columns_; }
  bool Next(std::vector<Value>& row) override {
    if (next_ >= rows_.size()) return false;
    row = rows_[next_++];
    return true;
  }

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  size_t next_ = 0;
};

inline void Load(MemTable& t, std::vector<Column> columns, std::vector<std::vector<Value>> rows) {
  Rows source(std::move(columns), std::move(rows));
  t.LoadFrom(source);
}

// The values of one field over the visible rows, in walking order.
inline std::vector<std::string> Walk(MemTable& t, const char* field) {
  auto hold = t.Hold();
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsString());
  return out;
}

}  // namespace tv::testing
