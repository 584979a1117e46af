#include "platform/memtable/row_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace tv::memtable {

namespace {

// Blocks are big enough that a month's table takes a few hundred, and each is handed back to the system
// whole when its last row goes.
constexpr size_t kBlockBytes = 256 * 1024;
// Compaction waits until the dead runs are worth the copy.
constexpr size_t kCompactMinDead = 1 << 20;

// A run: its format (ends in two or four bytes), one kind byte per cell, each cell's end, the cells.
// A packed run: its format, a kind byte per column kept in the row, the coded columns' codes, the ends of
// the columns kept in the row, their cells.
enum Format : std::uint8_t { kNarrow = 0, kWide = 1, kPackedNarrow = 2, kPackedWide = 3 };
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

ValueView CellAt(Kind kind, const std::byte* at, size_t size) {
  switch (kind) {
    case kText: return ValueView::OfText({reinterpret_cast<const char*>(at), size});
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

// Copies a cell's bytes; most are short, and short ones are copied without a call, in two moves that may
// overlap.
inline void CopyBytes(std::byte* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0 && n < 4) {
    to[0] = static_cast<std::byte>(from[0]);
    to[n / 2] = static_cast<std::byte>(from[n / 2]);
    to[n - 1] = static_cast<std::byte>(from[n - 1]);
  } else if (n > 16) {
    std::memcpy(to, from, n);
  }
}

// Writes the cell's bytes at `out` + `end` and moves `end` past them; returns its kind.
inline Kind PutBytes(const ValueView& v, std::byte* out, size_t& end) {
  if (v.IsText()) {
    const std::string_view t = v.Text();
    CopyBytes(out + end, t.data(), t.size());
    end += t.size();
    return kText;
  }
  if (v.IsInteger()) {
    const std::int64_t n = v.Integer();
    std::memcpy(out + end, &n, 8);
    end += 8;
    return kInteger;
  }
  if (v.IsFloat()) {
    const double x = v.Float();
    std::memcpy(out + end, &x, 8);
    end += 8;
    return kFloat;
  }
  return kNull;
}

// Writes the cell's bytes at `out` and its end after them into `ends` (two or four bytes an end); returns its kind.
Kind PutCell(const ValueView& v, std::byte* out, size_t& end, std::byte* ends, bool wide, size_t place) {
  const Kind kind = PutBytes(v, out, end);
  if (wide) {
    const auto e = static_cast<std::uint32_t>(end);
    std::memcpy(ends + place * 4, &e, 4);
  } else {
    const auto e = static_cast<std::uint16_t>(end);
    std::memcpy(ends + place * 2, &e, 2);
  }
  return kind;
}

// A plain run's kinds, ends (each an End) and cells, from `cells`; the columns past them are null. One
// pass with the width of an end fixed: the loaders write every fetched row through here.
template <typename End>
void PutCells(std::span<const ValueView> cells, size_t width, std::byte* kinds, std::byte* out) {
  std::byte* ends = kinds + width;
  size_t end = 0;
  for (size_t c = 0; c < cells.size(); ++c) {
    kinds[c] = static_cast<std::byte>(PutBytes(cells[c], out, end));
    const auto e = static_cast<End>(end);
    std::memcpy(ends + c * sizeof(End), &e, sizeof(End));
  }
  const auto e = static_cast<End>(end);
  for (size_t c = cells.size(); c < width; ++c) {
    kinds[c] = static_cast<std::byte>(kNull);
    std::memcpy(ends + c * sizeof(End), &e, sizeof(End));
  }
}

// Maps a fresh block's pages in one call: a page's first touch otherwise stops the writer once a page,
// which costs a large table's load more than the copying of its rows. Only a store's blocks after its
// first are mapped ahead, so that a small table keeps only the pages it writes.
void MapAhead(std::byte* bytes, size_t size) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(bytes) + size) & ~(page - 1);
  // Older systems refuse the advice; their pages are then mapped as they are touched.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

// Fetch stores' blocks let go while a BlockReuse lives, up to this many, wait for the next fetch.
constexpr size_t kMaxReusedBlocks = 512;

class ReusedBlocks {
 public:
  std::unique_ptr<std::byte[]> Take() {
    std::lock_guard lock(mutex_);
    if (blocks_.empty()) return nullptr;
    auto bytes = std::move(blocks_.back());
    blocks_.pop_back();
    return bytes;
  }
  void Offer(std::unique_ptr<std::byte[]>& bytes) {
    std::lock_guard lock(mutex_);
    if (users_ > 0 && blocks_.size() < kMaxReusedBlocks) blocks_.push_back(std::move(bytes));
  }
  void Open() {
    std::lock_guard lock(mutex_);
    ++users_;
  }
  void Close() {
    std::vector<std::unique_ptr<std::byte[]>> freed;
    std::lock_guard lock(mutex_);
    if (--users_ == 0) freed.swap(blocks_);
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t users_ = 0;
};

// Never destroyed: stores let their blocks go until the very end of the process.
ReusedBlocks& Reused() {
  static ReusedBlocks* const reused = new ReusedBlocks;
  return *reused;
}

}  // namespace

RowStore::Block::~Block() {
  if (reusable && bytes) Reused().Offer(bytes);
}

RowStore::BlockReuse::BlockReuse() { Reused().Open(); }
RowStore::BlockReuse::~BlockReuse() { Reused().Close(); }

RowStore::RowStore(size_t width) : width_(width) {}

RowStore RowStore::ForFetch(size_t width) {
  RowStore s(width);
  s.for_fetch_ = true;
  return s;
}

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
  layout_ = std::move(other.layout_);
  for_fetch_ = other.for_fetch_;
  other.rows_.clear();
  other.blocks_.clear();
  return *this;
}

size_t RowStore::RunSize(const std::byte* run) const {
  const auto format = static_cast<std::uint8_t>(run[0]);
  if (format == kPackedNarrow || format == kPackedWide) {
    const bool wide = format == kPackedWide;
    const size_t in_row = layout_->in_row;
    const size_t header = 1 + in_row + layout_->code_bytes + in_row * (wide ? 4 : 2);
    return header + (in_row == 0 ? 0 : EndAt(run + 1 + in_row + layout_->code_bytes, wide, in_row - 1));
  }
  const bool wide = format == kWide;
  const size_t header = 1 + width_ + width_ * (wide ? 4 : 2);
  return header + (width_ == 0 ? 0 : EndAt(run + 1 + width_, wide, width_ - 1));
}

std::byte* RowStore::Reserve(size_t size) {
  if (size > free_size_) {
    auto block = std::make_shared<Block>();
    block->size = std::max(kBlockBytes, size);
    block->reusable = for_fetch_ && block->size == kBlockBytes;
    if (block->reusable) block->bytes = Reused().Take();
    if (!block->bytes) {
      block->bytes = std::make_unique_for_overwrite<std::byte[]>(block->size);
      if (!blocks_.empty()) MapAhead(block->bytes.get(), block->size);
    }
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
  const size_t given = std::min(width_, cells.size());
  size_t payload = 0;
  for (size_t c = 0; c < given; ++c) payload += CellBytes(cells[c]);
  const bool wide = payload > 0xFFFF;
  const size_t header = 1 + width_ + width_ * (wide ? 4 : 2);
  std::byte* run = Reserve(header + payload);
  run[0] = static_cast<std::byte>(wide ? kWide : kNarrow);
  if (wide) PutCells<std::uint32_t>(cells.first(given), width_, run + 1, run + header);
  else PutCells<std::uint16_t>(cells.first(given), width_, run + 1, run + header);
  return run;
}

// `cells` holds the columns kept in the row, in column order; `codes` the coded columns' codes.
std::byte* RowStore::WritePacked(std::span<const ValueView> cells, std::span<const std::uint16_t> codes) {
  const PackedLayout& layout = *layout_;
  size_t payload = 0;
  for (const ValueView& v : cells) payload += CellBytes(v);
  const bool wide = payload > 0xFFFF;
  const size_t header = 1 + layout.in_row + layout.code_bytes + layout.in_row * (wide ? 4 : 2);
  std::byte* run = Reserve(header + payload);
  run[0] = static_cast<std::byte>(wide ? kPackedWide : kPackedNarrow);
  std::byte* kinds = run + 1;
  std::byte* coded = kinds + layout.in_row;
  std::byte* ends = coded + layout.code_bytes;
  std::byte* out = ends + layout.in_row * (wide ? 4 : 2);
  size_t end = 0;
  for (size_t k = 0; k < cells.size(); ++k) kinds[k] = static_cast<std::byte>(PutCell(cells[k], out, end, ends, wide, k));
  size_t at = 0;
  for (size_t col = 0; col < layout.columns.size(); ++col) {
    const PackedLayout::ColumnPack pack = layout.columns[col];
    if (pack.mode == PackedLayout::kCode8) {
      coded[pack.at] = static_cast<std::byte>(codes[at++]);
    } else if (pack.mode == PackedLayout::kCode16) {
      const std::uint16_t code = codes[at++];
      std::memcpy(coded + pack.at, &code, 2);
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
    const size_t size = RunSize(old);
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
    const size_t size = RunSize(run);
    std::byte* copy = Reserve(size);
    std::memcpy(copy, run, size);
    rows_.push_back(copy);
  }
}

ValueView RowStore::Cell(size_t slot, size_t col) const {
  const std::byte* run = rows_[slot];
  if (!run) return {};
  if (static_cast<std::uint8_t>(run[0]) >= kPackedNarrow) return PackedCell(run, col);
  const auto kind = static_cast<Kind>(run[1 + col]);
  if (kind == kNull) return {};
  const bool wide = static_cast<std::uint8_t>(run[0]) == kWide;
  const std::byte* ends = run + 1 + width_;
  const std::byte* payload = ends + width_ * (wide ? 4 : 2);
  const size_t begin = col == 0 ? 0 : EndAt(ends, wide, col - 1);
  return CellAt(kind, payload + begin, EndAt(ends, wide, col) - begin);
}

ValueView RowStore::PackedCell(const std::byte* run, size_t col) const {
  const PackedLayout& layout = *layout_;
  const PackedLayout::ColumnPack pack = layout.columns[col];
  const std::byte* codes = run + 1 + layout.in_row;
  if (pack.mode == PackedLayout::kCode8) return layout.values[col][static_cast<std::uint8_t>(codes[pack.at])];
  if (pack.mode == PackedLayout::kCode16) {
    std::uint16_t code;
    std::memcpy(&code, codes + pack.at, 2);
    return layout.values[col][code];
  }
  const auto kind = static_cast<Kind>(run[1 + pack.at]);
  if (kind == kNull) return {};
  const bool wide = static_cast<std::uint8_t>(run[0]) == kPackedWide;
  const std::byte* ends = codes + layout.code_bytes;
  const std::byte* payload = ends + layout.in_row * (wide ? 4 : 2);
  const size_t begin = pack.at == 0 ? 0 : EndAt(ends, wide, pack.at - 1);
  return CellAt(kind, payload + begin, EndAt(ends, wide, pack.at) - begin);
}

RowStore RowStore::Shared(const RowStore& from, std::span<const std::uint32_t> slots) {
  RowStore s(from.width_);
  s.blocks_ = from.blocks_;
  s.rows_.reserve(slots.size());
  for (std::uint32_t slot : slots) {
    const std::byte* run = from.rows_[slot];
    s.rows_.push_back(run);
    if (run) s.live_ += from.RunSize(run);
  }
  // Blocks the copy does not use are dead weight to it: compaction lets them go once edits add up.
  s.layout_ = from.layout_;
  return s;
}

RowStore RowStore::Packed(const RowStore& from, std::span<const std::uint32_t> slots) {
  RowStore s(from.width_);
  std::vector<std::vector<std::uint16_t>> column_codes;
  auto layout = std::make_shared<PackedLayout>(PackedLayout::Plan(from, slots, column_codes));
  s.layout_ = layout;
  s.rows_.reserve(slots.size());
  std::vector<ValueView> in_row(layout->in_row);
  std::vector<std::uint16_t> codes(s.width_ - layout->in_row);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!from.rows_[slots[i]]) {
      s.rows_.push_back(nullptr);
      continue;
    }
    size_t k = 0, at = 0;
    for (size_t col = 0; col < s.width_; ++col) {
      if (layout->columns[col].mode == PackedLayout::kInRow) in_row[k++] = from.Cell(slots[i], col);
      else codes[at++] = column_codes[col][i];
    }
    s.rows_.push_back(s.WritePacked(in_row, codes));
  }
  return s;
}

}  // namespace tv::memtable
