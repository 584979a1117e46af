#include "platform/memtable/row_store.h"

namespace tv::memtable {

namespace {
constexpr size_t kBlockCells = 4096;  // about 160 KB of values
}

RowStore::RowStore(size_t width) : width_(width) {
  shift_ = 0;
  const size_t rows = width == 0 ? kBlockCells : kBlockCells / width;
  while ((size_t{2} << shift_) <= rows) ++shift_;
  mask_ = (size_t{1} << shift_) - 1;
}

Value* RowStore::Append() {
  if ((size_ & mask_) == 0 && (size_ >> shift_) == blocks_.size())
    blocks_.push_back(std::make_unique<Value[]>((mask_ + 1) * width_));
  return Row(size_++);
}

}  // namespace tv::memtable
