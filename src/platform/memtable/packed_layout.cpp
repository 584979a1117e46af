#include "platform/memtable/packed_layout.h"

#include <bit>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/memtable/row_store.h"

namespace tv::memtable {

namespace {

// A column stays in the row once its first rows hardly repeat (more values than four fifths of the rows
// seen, past the first 8192), once it holds more values than two bytes can number, or when its list of
// values would take more room than the rows' own cells.
constexpr size_t kPackedCheckFrom = 8192;
constexpr size_t kPackedMaxValues = 1 << 16;
constexpr size_t kPackedInRowBytes = 3;  // a cell kept in the row: its kind and its end

// Distinct values as the store keeps them: a number's own bits, so that 0 and -0 stay apart.
struct PackedValueHash {
  size_t operator()(const ValueView& v) const {
    if (v.IsText()) return std::hash<std::string_view>()(v.Text());
    if (v.IsInteger()) return std::hash<std::int64_t>()(v.Integer()) ^ 1;
    if (v.IsFloat()) return std::hash<std::uint64_t>()(std::bit_cast<std::uint64_t>(v.Float())) ^ 2;
    return 3;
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

// The column's code of every row, or false when it is better kept in the row; `values` lists them by
// code, viewing the store's bytes.
bool PackedCodeColumn(const RowStore& from, std::span<const std::uint32_t> slots, size_t col,
                      std::vector<std::uint16_t>& row_codes, std::vector<ValueView>& values) {
  std::unordered_map<ValueView, std::uint32_t, PackedValueHash, PackedValueEqual> codes;
  row_codes.resize(slots.size());
  ValueView last;
  std::uint32_t last_code = 0;
  bool have_last = false;
  size_t in_row_bytes = 0, list_bytes = 0;
  const PackedValueEqual same;
  for (size_t i = 0; i < slots.size(); ++i) {
    const ValueView v = from.Cell(slots[i], col);
    in_row_bytes += kPackedInRowBytes + PackedCellBytes(v);
    // Rows in index order repeat their neighbour's settlement, street and house: no lookup for those.
    if (!have_last || !same(v, last)) {
      const auto [it, added] = codes.try_emplace(v, static_cast<std::uint32_t>(values.size()));
      if (added) {
        if (values.size() == kPackedMaxValues) return false;
        if (i >= kPackedCheckFrom && values.size() * 5 > i * 4) return false;
        values.push_back(v);
        list_bytes += sizeof(ValueView) + PackedCellBytes(v);
      }
      last = v;
      last_code = it->second;
      have_last = true;
    }
    row_codes[i] = static_cast<std::uint16_t>(last_code);
  }
  const size_t code_bytes = values.size() <= 256 ? 1 : 2;
  return slots.size() * code_bytes + list_bytes < in_row_bytes;
}

}  // namespace

PackedLayout PackedLayout::Plan(const RowStore& from, std::span<const std::uint32_t> slots,
                                std::vector<std::vector<std::uint16_t>>& codes) {
  PackedLayout layout;
  const size_t width = from.Width();
  layout.columns.resize(width);
  layout.values.resize(width);
  codes.assign(width, {});
  size_t text_bytes = 0;
  for (size_t col = 0; col < width; ++col) {
    std::vector<ValueView> values;
    if (!PackedCodeColumn(from, slots, col, codes[col], values)) {
      codes[col] = {};
      layout.columns[col] = {kInRow, static_cast<std::uint32_t>(layout.in_row++)};
      continue;
    }
    const bool narrow = values.size() <= 256;
    layout.columns[col] = {narrow ? kCode8 : kCode16, static_cast<std::uint32_t>(layout.code_bytes)};
    layout.code_bytes += narrow ? 1 : 2;
    for (const ValueView& v : values)
      if (v.IsText()) text_bytes += v.Text().size();
    layout.values[col] = std::move(values);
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
