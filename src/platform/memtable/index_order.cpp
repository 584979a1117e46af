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
// numbers, then texts. One pass over the rows and hashing of the distinct values only: the time grows with
// the rows, not with their logarithm. `top` is set to the highest rank given.
std::vector<std::uint32_t> Ranks(const TableData& data, int col, const std::vector<RowId>& rows, std::uint32_t& top) {
  // Each row first gets the place of its value among the distinct values in order of appearance: numbers
  // from 1, texts from kTextMark on, nulls 0.
  constexpr std::uint32_t kTextMark = 0x80000000u;
  std::unordered_map<double, std::uint32_t> numbers;
  std::unordered_map<std::string_view, std::uint32_t> texts;
  std::vector<double> distinct_numbers;
  std::vector<std::string_view> distinct_texts;
  std::vector<std::uint32_t> out(rows.size(), 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ValueView v = data.Cell(rows[i], col);
    if (v.IsText()) {
      const auto [at, added] = texts.try_emplace(v.Text(), static_cast<std::uint32_t>(distinct_texts.size()));
      if (added) distinct_texts.push_back(at->first);
      out[i] = kTextMark | at->second;
    } else if (v.IsNumber()) {
      const double number = *data.NumberOf(rows[i], col);
      const auto [at, added] = numbers.try_emplace(number, static_cast<std::uint32_t>(distinct_numbers.size()));
      if (added) distinct_numbers.push_back(number);
      out[i] = 1 + at->second;
    }
  }
  // The distinct values in order, equal collation keys sharing a rank.
  std::vector<std::uint32_t> number_rank(distinct_numbers.size());
  {
    std::vector<std::uint32_t> order(distinct_numbers.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distinct_numbers[a] < distinct_numbers[b]; });
    std::uint32_t rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || distinct_numbers[order[k]] != distinct_numbers[order[k - 1]]) ++rank;
      number_rank[order[k]] = rank;
    }
  }
  std::vector<std::uint32_t> text_rank(distinct_texts.size());
  std::uint32_t rank = static_cast<std::uint32_t>(distinct_numbers.size()) + 1;
  {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(distinct_texts.size());
    for (std::uint32_t k = 0; k < distinct_texts.size(); ++k) keyed.emplace_back(CollationKey(distinct_texts[k]), k);
    std::sort(keyed.begin(), keyed.end());
    for (size_t k = 0; k < keyed.size(); ++k) {
      if (k > 0 && keyed[k].first != keyed[k - 1].first) ++rank;
      text_rank[keyed[k].second] = rank;
    }
  }
  for (std::uint32_t& r : out) {
    if (r & kTextMark) r = text_rank[r & ~kTextMark];
    else if (r != 0) r = number_rank[r - 1];
  }
  top = rank;
  return out;
}

}  // namespace

void SortByIndex(const TableData& data, const std::vector<int>& fields, std::vector<RowId>& rows) {
  if (fields.empty() || rows.size() < 2) return;
  // A stable counting sort by each field's ranks, the last field first: the rows end up in the order of
  // the first field, ties in that of the next, and rows equal on every field in their table order.
  std::vector<std::uint32_t> order(rows.size()), next(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::vector<std::uint32_t> starts;
  for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
    std::uint32_t top = 0;
    const std::vector<std::uint32_t> ranks = Ranks(data, *f, rows, top);
    starts.assign(static_cast<size_t>(top) + 2, 0);
    for (std::uint32_t r : ranks) ++starts[r + 1];
    for (size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    for (std::uint32_t i : order) next[starts[ranks[i]]++] = i;
    order.swap(next);
  }
  std::vector<RowId> sorted(rows.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
  rows = std::move(sorted);
}

}  // namespace tv::memtable
