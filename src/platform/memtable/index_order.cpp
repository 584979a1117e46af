#include "platform/memtable/index_order.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string>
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

// Codes of a field's values before they are ranked: numbers by their place among the field's distinct
// numbers from 1, texts by theirs among its distinct texts with kTextMark set, nulls 0.
constexpr std::uint32_t kTextMark = 0x80000000u;

// One index field's distinct values in order of first appearance, hashed so that each row costs one
// lookup and only the distinct values are sorted.
class FieldValues {
 public:
  std::uint32_t Code(const TableData& data, RowId id, int col) {
    const ValueView v = data.Cell(id, col);
    if (v.IsText()) {
      const auto [at, added] = texts_.try_emplace(v.Text(), static_cast<std::uint32_t>(distinct_texts_.size()));
      if (added) distinct_texts_.push_back(at->first);
      return kTextMark | at->second;
    }
    if (!v.IsNumber()) return 0;
    const double number = *data.NumberOf(id, col);
    const auto [at, added] = numbers_.try_emplace(number, static_cast<std::uint32_t>(distinct_numbers_.size()));
    if (added) distinct_numbers_.push_back(number);
    return 1 + at->second;
  }

  // Turns the codes into ranks that follow CompareByIndex: null, then numbers, then texts, equal collation
  // keys sharing a rank. Returns the highest rank.
  std::uint32_t Rank(std::span<std::uint32_t> codes) const {
    std::vector<std::uint32_t> number_rank(distinct_numbers_.size());
    std::vector<std::uint32_t> order(distinct_numbers_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distinct_numbers_[a] < distinct_numbers_[b]; });
    std::uint32_t rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      if (k == 0 || distinct_numbers_[order[k]] != distinct_numbers_[order[k - 1]]) ++rank;
      number_rank[order[k]] = rank;
    }
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(distinct_texts_.size());
    for (std::uint32_t k = 0; k < distinct_texts_.size(); ++k) keyed.emplace_back(CollationKey(distinct_texts_[k]), k);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::uint32_t> text_rank(distinct_texts_.size());
    rank = static_cast<std::uint32_t>(distinct_numbers_.size()) + 1;
    for (size_t k = 0; k < keyed.size(); ++k) {
      if (k > 0 && keyed[k].first != keyed[k - 1].first) ++rank;
      text_rank[keyed[k].second] = rank;
    }
    for (std::uint32_t& c : codes) {
      if (c & kTextMark) c = text_rank[c & ~kTextMark];
      else if (c != 0) c = number_rank[c - 1];
    }
    return rank;
  }

 private:
  std::unordered_map<double, std::uint32_t> numbers_;
  std::unordered_map<std::string_view, std::uint32_t> texts_;
  std::vector<double> distinct_numbers_;
  std::vector<std::string_view> distinct_texts_;
};

}  // namespace

void SortByIndex(const TableData& data, const std::vector<int>& fields, std::vector<RowId>& rows) {
  if (fields.empty() || rows.size() < 2) return;
  const size_t n = rows.size();
  // Every index field of a row is read while the row is at hand: one walk over the rows, not one per field.
  std::vector<FieldValues> values(fields.size());
  std::vector<std::uint32_t> ranks(n * fields.size());
  for (size_t i = 0; i < n; ++i)
    for (size_t f = 0; f < fields.size(); ++f) ranks[f * n + i] = values[f].Code(data, rows[i], fields[f]);
  // A stable counting sort by each field's ranks, the last field first: the rows end up in the order of
  // the first field, ties in that of the next, and rows equal on every field in their table order. The
  // time grows with the rows, not with their logarithm.
  std::vector<std::uint32_t> order(n), next(n), starts;
  std::iota(order.begin(), order.end(), 0u);
  for (size_t f = fields.size(); f-- > 0;) {
    const std::span<std::uint32_t> field_ranks(ranks.data() + f * n, n);
    const std::uint32_t top = values[f].Rank(field_ranks);
    starts.assign(static_cast<size_t>(top) + 2, 0);
    for (std::uint32_t r : field_ranks) ++starts[r + 1];
    for (size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    for (std::uint32_t i : order) next[starts[field_ranks[i]]++] = i;
    order.swap(next);
  }
  std::vector<RowId> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = rows[order[i]];
  rows = std::move(sorted);
}

}  // namespace tv::memtable
