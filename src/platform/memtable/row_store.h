#pragma once
// The cells of a table's rows, packed: each row is one run of bytes holding its cells' kinds, where each
// cell ends, and the cells themselves (texts as they are, numbers in eight bytes), so a loaded row takes
// little more than its data. Runs lie in large shared blocks.
//
// A run is never changed once written: an edit writes the row anew, and the old run is given back when
// the store compacts (once dead runs outweigh live ones). That is what lets a copy of a table share its
// blocks with the original: neither side ever writes over bytes the other reads, and each appends into
// blocks of its own.
//
// A whole table written anew (Packed) keeps the columns that repeat a few values as codes into lists of
// their values (PackedLayout); rows written later by edits take the plain form beside them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/memtable/packed_layout.h"
#include "platform/value/value.h"

namespace tv::memtable {

class RowStore {
 public:
  explicit RowStore(size_t width = 0);
  // A store for rows fetched only to be laid out anew: while a BlockReuse lives, the blocks such stores
  // let go wait for the next one to write into, instead of fresh pages that fault on their first touch.
  static RowStore ForFetch(size_t width);
  class BlockReuse {
   public:
    BlockReuse();
    ~BlockReuse();  // the last one frees the blocks waiting
    BlockReuse(const BlockReuse&) = delete;
    BlockReuse& operator=(const BlockReuse&) = delete;
  };
  RowStore(RowStore&& other) noexcept;
  RowStore& operator=(RowStore&& other) noexcept;
  RowStore(const RowStore&) = delete;  // a copy shares through Shared, which keeps the writers apart
  RowStore& operator=(const RowStore&) = delete;

  size_t Width() const { return width_; }
  size_t Size() const { return rows_.size(); }

  // A new row at the end (missing cells are null); returns its slot.
  size_t Append(std::span<const ValueView> cells);
  void Replace(size_t slot, std::span<const ValueView> cells);
  void Clear(size_t slot);  // every cell null; the slot stays

  ValueView Cell(size_t slot, size_t col) const;

  // A store holding the given rows of another, in that order, sharing their bytes.
  static RowStore Shared(const RowStore& from, std::span<const std::uint32_t> slots);
  // A store holding copies of the given rows of another, in that order, the repeating columns coded.
  static RowStore Packed(const RowStore& from, std::span<const std::uint32_t> slots);

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    bool reusable = false;  // of a fetch store: offered for reuse when let go
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block();
  };
  std::byte* Reserve(size_t size);  // room for a run of that size, counted live
  std::byte* Write(std::span<const ValueView> cells);
  std::byte* WritePacked(std::span<const ValueView> cells, std::span<const std::uint16_t> codes);
  size_t RunSize(const std::byte* run) const;
  ValueView PackedCell(const std::byte* run, size_t col) const;
  void Retire(size_t slot);
  void Compact();

  size_t width_;
  std::vector<const std::byte*> rows_;  // nullptr: every cell null
  std::vector<std::shared_ptr<const Block>> blocks_;
  std::byte* free_ = nullptr;  // the unwritten end of this store's own last block
  size_t free_size_ = 0;
  size_t live_ = 0, dead_ = 0;  // bytes of current and of replaced runs
  std::shared_ptr<const PackedLayout> layout_;  // of the packed runs, when there are any
  bool for_fetch_ = false;
};

}  // namespace tv::memtable
