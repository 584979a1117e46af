#include "platform/memtable/index_order.h"

#include <algorithm>


namespace tv::memtable {

int CompareByIndex(const TableData& data, const std::vector<int>& fields, RowId a, RowId b) {
  for (int col : fields) {
    const Value& x = data.Cell(a, col);
    const Value& y = data.Cell(b, col);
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

void SortByIndex(const TableData& data, const std::vector<int>& fields, std::vector<RowId>& rows) {
  if (fields.empty()) return;
  // Keys are made before the sort so that the comparisons only read them.
  for (int col : fields)
    if (data.Columns()[static_cast<size_t>(col)].type == FieldType::Text)
      for (RowId id : rows)
        if (data.Cell(id, col).IsText()) data.SortKeyOf(id, col);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](RowId a, RowId b) { return CompareByIndex(data, fields, a, b) < 0; });
}

}  // namespace tv::memtable
