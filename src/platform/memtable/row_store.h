#pragma once
// The cells of a table's rows, row after row, in blocks of a fixed number of rows. Blocks stay small
// enough for the allocator to hand them back to the next load, and appending never moves the rows
// already stored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/value/value.h"

namespace tv::memtable {

class RowStore {
 public:
  explicit RowStore(size_t width = 0);

  size_t Width() const { return width_; }
  size_t Size() const { return size_; }

  // A new row of nulls; the pointer reaches its Width() cells.
  Value* Append();
  Value* Row(size_t row) { return blocks_[row >> shift_].get() + (row & mask_) * width_; }
  const Value* Row(size_t row) const { return blocks_[row >> shift_].get() + (row & mask_) * width_; }

 private:
  size_t width_;
  size_t shift_;  // rows per block = 1 << shift_
  size_t mask_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<Value[]>> blocks_;
};

}  // namespace tv::memtable
