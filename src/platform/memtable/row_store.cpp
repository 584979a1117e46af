#include "platform/memtable/row_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tv::memtable {

namespace {

// Blocks are big enough that a month's table takes a few hundred, and each is handed back to the system
// whole when its last row goes.
constexpr size_t kBlockBytes = 256 * 1024;
// Compaction waits until the dead runs are worth the copy.
constexpr size_t kCompactMinDead = 1 << 20;

// A run: its format (ends in two or four bytes), one kind byte per cell, each cell's end, the cells.
enum Format : std::uint8_t { kNarrow = 0, kWide = 1 };
enum Kind : std::uint8_t { kNull = 0, kText = 1, kInteger = 2, kFloat = 3 };

size_t CellBytes(const ValueView& v) {
  if (v.IsText()) return v.Text().size();
  return v.IsNumber() ? 8 : 0;
}

size_t EndAt(const std::byte* ends, bool wide, size_t col) {
  if (wide) {
    std::uint32_t e;
    std::memcpy(&e, ends + col * 4, 4);
    return e;
  }
  std::uint16_t e;
  std::memcpy(&e, ends + col * 2, 2);
  return e;
}

}  // namespace

RowStore::RowStore(size_t width) : width_(width) {}

RowStore::RowStore(RowStore&& other) noexcept { *this = std::move(other); }

RowStore& RowStore::operator=(RowStore&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  rows_ = std::move(other.rows_);
  blocks_ = std::move(other.blocks_);
  free_ = std::exchange(other.free_, nullptr);
  free_size_ = std::exchange(other.free_size_, 0);
  live_ = std::exchange(other.live_, 0);
  dead_ = std::exchange(other.dead_, 0);
  other.rows_.clear();
  other.blocks_.clear();
  return *this;
}

size_t RowStore::RunSize(const std::byte* run, size_t width) {
  const bool wide = static_cast<std::uint8_t>(run[0]) == kWide;
  const size_t header = 1 + width + width * (wide ? 4 : 2);
  return header + (width == 0 ? 0 : EndAt(run + 1 + width, wide, width - 1));
}

std::byte* RowStore::Reserve(size_t size) {
  if (size > free_size_) {
    auto block = std::make_shared<Block>();
    block->size = std::max(kBlockBytes, size);
    block->bytes = std::make_unique_for_overwrite<std::byte[]>(block->size);
    free_ = block->bytes.get();
    free_size_ = block->size;
    blocks_.push_back(std::move(block));
  }
  std::byte* at = free_;
  free_ += size;
  free_size_ -= size;
  live_ += size;
  return at;
}

std::byte* RowStore::Write(std::span<const ValueView> cells) {
  size_t payload = 0;
  for (size_t c = 0; c < width_ && c < cells.size(); ++c) payload += CellBytes(cells[c]);
  const bool wide = payload > 0xFFFF;
  const size_t header = 1 + width_ + width_ * (wide ? 4 : 2);
  std::byte* run = Reserve(header + payload);
  run[0] = static_cast<std::byte>(wide ? kWide : kNarrow);
  std::byte* kinds = run + 1;
  std::byte* ends = kinds + width_;
  std::byte* out = run + header;
  size_t end = 0;
  for (size_t c = 0; c < width_; ++c) {
    const ValueView v = c < cells.size() ? cells[c] : ValueView();
    Kind kind = kNull;
    if (v.IsText()) {
      kind = kText;
      const std::string_view t = v.Text();
      if (!t.empty()) std::memcpy(out + end, t.data(), t.size());
      end += t.size();
    } else if (v.IsInteger()) {
      kind = kInteger;
      const std::int64_t n = v.Integer();
      std::memcpy(out + end, &n, 8);
      end += 8;
    } else if (v.IsFloat()) {
      kind = kFloat;
      const double x = v.Float();
      std::memcpy(out + end, &x, 8);
      end += 8;
    }
    kinds[c] = static_cast<std::byte>(kind);
    if (wide) {
      const auto e = static_cast<std::uint32_t>(end);
      std::memcpy(ends + c * 4, &e, 4);
    } else {
      const auto e = static_cast<std::uint16_t>(end);
      std::memcpy(ends + c * 2, &e, 2);
    }
  }
  return run;
}

size_t RowStore::Append(std::span<const ValueView> cells) {
  rows_.push_back(Write(cells));
  return rows_.size() - 1;
}

void RowStore::Retire(size_t slot) {
  if (const std::byte* old = rows_[slot]) {
    const size_t size = RunSize(old, width_);
    live_ -= std::min(live_, size);
    dead_ += size;
  }
  rows_[slot] = nullptr;
}

void RowStore::Replace(size_t slot, std::span<const ValueView> cells) {
  Retire(slot);
  rows_[slot] = Write(cells);
  if (dead_ > kCompactMinDead && dead_ > live_) Compact();
}

void RowStore::Clear(size_t slot) {
  Retire(slot);
  if (dead_ > kCompactMinDead && dead_ > live_) Compact();
}

// Copies the live runs into fresh blocks; blocks that only dead runs (or other stores) still use are let go.
void RowStore::Compact() {
  std::vector<const std::byte*> old = std::move(rows_);
  const auto old_blocks = std::move(blocks_);
  rows_.clear();
  blocks_.clear();
  free_ = nullptr;
  free_size_ = 0;
  live_ = dead_ = 0;
  rows_.reserve(old.size());
  for (const std::byte* run : old) {
    if (!run) {
      rows_.push_back(nullptr);
      continue;
    }
    const size_t size = RunSize(run, width_);
    std::byte* copy = Reserve(size);
    std::memcpy(copy, run, size);
    rows_.push_back(copy);
  }
}

ValueView RowStore::Cell(size_t slot, size_t col) const {
  const std::byte* run = rows_[slot];
  if (!run) return {};
  const auto kind = static_cast<Kind>(run[1 + col]);
  if (kind == kNull) return {};
  const bool wide = static_cast<std::uint8_t>(run[0]) == kWide;
  const std::byte* ends = run + 1 + width_;
  const std::byte* payload = ends + width_ * (wide ? 4 : 2);
  const size_t begin = col == 0 ? 0 : EndAt(ends, wide, col - 1);
  const std::byte* at = payload + begin;
  switch (kind) {
    case kText:
      return ValueView::OfText({reinterpret_cast<const char*>(at), EndAt(ends, wide, col) - begin});
    case kInteger: {
      std::int64_t n;
      std::memcpy(&n, at, 8);
      return ValueView::OfInteger(n);
    }
    case kFloat: {
      double x;
      std::memcpy(&x, at, 8);
      return ValueView::OfFloat(x);
    }
    case kNull: break;
  }
  return {};
}

RowStore RowStore::Shared(const RowStore& from, std::span<const std::uint32_t> slots) {
  RowStore s(from.width_);
  s.blocks_ = from.blocks_;
  s.rows_.reserve(slots.size());
  for (std::uint32_t slot : slots) {
    const std::byte* run = from.rows_[slot];
    s.rows_.push_back(run);
    if (run) s.live_ += RunSize(run, from.width_);
  }
  // Blocks the copy does not use are dead weight to it: compaction lets them go once edits add up.
  return s;
}

}  // namespace tv::memtable
