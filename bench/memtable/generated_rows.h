#pragma once
// Generated month data of realistic size: accounts with every column of the month's account table, and
// charge rows. Each is a row source that makes fresh values for each row, as a query cursor does.

#include <functional>
#include <vector>

#include "platform/value/row_source.h"

namespace tv::bench {

class GeneratedRows : public RowSource {
 public:
  using Fill = std::function<void(int index, std::vector<Value>& row)>;
  GeneratedRows(std::vector<Column> columns, int count, Fill fill)
      : columns_(std::move(columns)), count_(count), fill_(std::move(fill)) {}
  const std::vector<Column>& Columns() const override { return columns_; }
  bool Next(std::vector<Value>& row) override {
    if (next_ >= count_) return false;
    row.resize(columns_.size());
    fill_(next_++, row);
    return true;
  }

 private:
  std::vector<Column> columns_;
  int count_;
  int next_ = 0;
  Fill fill_;
};

GeneratedRows GeneratedAccounts(int count);
GeneratedRows GeneratedCharges(int count);

}  // namespace tv::bench
