#include "platform/memtable/index_order.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "platform/memtable/collation_key.h"


namespace tv::memtable {

int CompareByIndex(const TableData& data, const std::vector<int>& fields, RowId a, RowId b) {
  for (int col : fields) {
    const ValueView x = data.Cell(a, col);
    const ValueView y = data.Cell(b, col);
    if (x.IsNull() || y.IsNull()) {
      if (x.IsNull() != y.IsNull()) return x.IsNull() ? -1 : 1;
      continue;
    }
    if (x.IsText() && y.IsText()) {
      const int c = data.SortKeyOf(a, col).compare(data.SortKeyOf(b, col));
      if (c != 0) return c < 0 ? -1 : 1;
      continue;
    }
    if (x.IsText() != y.IsText()) return x.IsText() ? 1 : -1;  // numbers before texts in a mixed column
    const double p = *data.NumberOf(a, col), q = *data.NumberOf(b, col);
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

namespace {

// Each row's place among the distinct values of one index field, so that the sort compares small whole
// numbers and every distinct text gets its collation key once. Ranks follow CompareByIndex: null, then
// numbers, then texts.
std::vector<std::uint32_t> Ranks(const TableData& data, int col, const std::vector<RowId>& rows) {
  std::vector<double> numbers;
  std::unordered_map<std::string_view, std::uint32_t> texts;
  for (RowId id : rows) {
    const ValueView v = data.Cell(id, col);
    if (v.IsText()) texts.try_emplace(v.Text(), 0);
    else if (v.IsNumber()) numbers.push_back(*data.NumberOf(id, col));
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::pair<std::string, std::string_view>> keyed;
  keyed.reserve(texts.size());
  for (const auto& entry : texts) keyed.emplace_back(CollationKey(entry.first), entry.first);
  std::sort(keyed.begin(), keyed.end());
  std::uint32_t rank = static_cast<std::uint32_t>(numbers.size()) + 1;
  for (size_t k = 0; k < keyed.size(); ++k) {
    if (k > 0 && keyed[k].first != keyed[k - 1].first) ++rank;  // equal keys share a rank
    texts[keyed[k].second] = rank;
  }
  std::vector<std::uint32_t> out;
  out.reserve(rows.size());
  for (RowId id : rows) {
    const ValueView v = data.Cell(id, col);
    if (v.IsText()) out.push_back(texts[v.Text()]);
    else if (v.IsNumber())
      out.push_back(1 + static_cast<std::uint32_t>(
                            std::lower_bound(numbers.begin(), numbers.end(), *data.NumberOf(id, col)) - numbers.begin()));
    else out.push_back(0);
  }
  return out;
}

}  // namespace

void SortByIndex(const TableData& data, const std::vector<int>& fields, std::vector<RowId>& rows) {
  if (fields.empty() || rows.size() < 2) return;
  const size_t width = fields.size();
  std::vector<std::uint32_t> ranks(rows.size() * width);
  for (size_t f = 0; f < width; ++f) {
    const std::vector<std::uint32_t> r = Ranks(data, fields[f], rows);
    for (size_t i = 0; i < rows.size(); ++i) ranks[i * width + f] = r[i];
  }
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::lexicographical_compare(&ranks[a * width], &ranks[a * width] + width, &ranks[b * width],
                                        &ranks[b * width] + width);
  });
  std::vector<RowId> sorted(rows.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
  rows = std::move(sorted);
}

}  // namespace tv::memtable
