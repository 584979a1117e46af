#include "platform/memtable/packed_layout.h"

#include <bit>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/memtable/row_store.h"

namespace tv::memtable {

namespace {

// A column stays in the row once its first rows hardly repeat (more values than four fifths of the rows
// seen, past the first 8192), once it holds more values than two bytes can number, or when its list of
// values would take more room than the rows' own cells.
constexpr size_t kPackedCheckFrom = 8192;
constexpr size_t kPackedMaxValues = 1 << 16;
constexpr size_t kPackedInRowBytes = 3;  // a cell kept in the row: its kind and its end

// Distinct values as the store keeps them: a number's own bits, so that 0 and -0 stay apart. The bits
// are mixed, since the table of places looks at the low ones and a number's hash is the number itself.
struct PackedValueHash {
  size_t operator()(const ValueView& v) const {
    std::uint64_t h = 3;
    if (v.IsText()) h = std::hash<std::string_view>()(v.Text());
    else if (v.IsInteger()) h = static_cast<std::uint64_t>(v.Integer()) ^ 1;
    else if (v.IsFloat()) h = std::bit_cast<std::uint64_t>(v.Float()) ^ 2;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
};
struct PackedValueEqual {
  bool operator()(const ValueView& a, const ValueView& b) const {
    if (a.IsText() || b.IsText()) return a.IsText() && b.IsText() && a.Text() == b.Text();
    if (a.IsInteger() || b.IsInteger()) return a.IsInteger() && b.IsInteger() && a.Integer() == b.Integer();
    if (a.IsFloat() || b.IsFloat())
      return a.IsFloat() && b.IsFloat() &&
             std::bit_cast<std::uint64_t>(a.Float()) == std::bit_cast<std::uint64_t>(b.Float());
    return true;
  }
};

size_t PackedCellBytes(const ValueView& v) {
  if (v.IsText()) return v.Text().size();
  return v.IsNumber() ? 8 : 0;
}

// One column's values met so far and each row's code, until the column proves better kept in the row.
// The values are found by an open table of their places (a place plus one; zero is free), kept at most
// half full.
struct PackedColumnCoder {
  std::vector<ValueView> values;  // by code, viewing the store's bytes
  std::vector<size_t> hashes;     // of each value
  std::vector<std::uint32_t> places = std::vector<std::uint32_t>(64, 0);
  ValueView last;
  std::uint32_t last_code = 0;
  bool have_last = false, in_row = false;
  size_t in_row_bytes = 0, list_bytes = 0;

  void Add(const ValueView& v, size_t row, std::vector<std::uint16_t>& row_codes) {
    in_row_bytes += kPackedInRowBytes + PackedCellBytes(v);
    // Rows in index order repeat their neighbour's settlement, street and house: no lookup for those.
    if (!have_last || !PackedValueEqual()(v, last)) {
      const size_t hash = PackedValueHash()(v);
      size_t at = hash & (places.size() - 1);
      while (places[at] != 0 && !PackedValueEqual()(values[places[at] - 1], v)) at = (at + 1) & (places.size() - 1);
      if (places[at] == 0) {
        if (values.size() == kPackedMaxValues || (row >= kPackedCheckFrom && values.size() * 5 > row * 4)) {
          GiveUp(row_codes);
          return;
        }
        values.push_back(v);
        hashes.push_back(hash);
        list_bytes += sizeof(ValueView) + PackedCellBytes(v);
        places[at] = static_cast<std::uint32_t>(values.size());
        if (values.size() * 2 > places.size()) Grow();
        last_code = static_cast<std::uint32_t>(values.size() - 1);
      } else {
        last_code = places[at] - 1;
      }
      last = v;
      have_last = true;
    }
    row_codes[row] = static_cast<std::uint16_t>(last_code);
  }
  void Grow() {
    places.assign(places.size() * 2, 0);
    for (size_t code = 0; code < values.size(); ++code) {
      size_t at = hashes[code] & (places.size() - 1);
      while (places[at] != 0) at = (at + 1) & (places.size() - 1);
      places[at] = static_cast<std::uint32_t>(code + 1);
    }
  }
  void GiveUp(std::vector<std::uint16_t>& row_codes) {
    in_row = true;
    values = {};
    hashes = {};
    places = {};
    row_codes = {};
  }
  bool WorthCoding(size_t rows) const {
    const size_t code_bytes = values.size() <= 256 ? 1 : 2;
    return !in_row && rows * code_bytes + list_bytes < in_row_bytes;
  }
};

}  // namespace

PackedLayout PackedLayout::Plan(const RowStore& from, std::span<const std::uint32_t> slots,
                                std::vector<std::vector<std::uint16_t>>& codes) {
  PackedLayout layout;
  const size_t width = from.Width();
  layout.columns.resize(width);
  layout.values.resize(width);
  codes.assign(width, std::vector<std::uint16_t>(slots.size()));
  // Row after row, so that each row's bytes are read once.
  std::vector<PackedColumnCoder> coders(width);
  for (size_t i = 0; i < slots.size(); ++i)
    for (size_t col = 0; col < width; ++col)
      if (!coders[col].in_row) coders[col].Add(from.Cell(slots[i], col), i, codes[col]);
  size_t text_bytes = 0;
  for (size_t col = 0; col < width; ++col) {
    PackedColumnCoder& coder = coders[col];
    if (!coder.WorthCoding(slots.size())) {
      codes[col] = {};
      layout.columns[col] = {kInRow, static_cast<std::uint32_t>(layout.in_row++)};
      continue;
    }
    const bool narrow = coder.values.size() <= 256;
    layout.columns[col] = {narrow ? kCode8 : kCode16, static_cast<std::uint32_t>(layout.code_bytes)};
    layout.code_bytes += narrow ? 1 : 2;
    for (const ValueView& v : coder.values)
      if (v.IsText()) text_bytes += v.Text().size();
    layout.values[col] = std::move(coder.values);
  }
  // The lists keep their own copy of the texts, in one piece of memory that stays put when the layout
  // moves: the rows they were made from may go.
  layout.text_bytes = std::make_unique_for_overwrite<char[]>(text_bytes);
  char* out = layout.text_bytes.get();
  for (std::vector<ValueView>& values : layout.values)
    for (ValueView& v : values) {
      if (!v.IsText()) continue;
      const std::string_view text = v.Text();
      if (!text.empty()) std::memcpy(out, text.data(), text.size());
      v = ValueView::OfText({out, text.size()});
      out += text.size();
    }
  return layout;
}

}  // namespace tv::memtable
