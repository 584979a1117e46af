#pragma once
// A parsed filter tied to a table's columns and filter options, ready to test rows.
//
// Comparison rules: when either side is a number (a numeric field or a number in the text), both sides
// are compared as numbers: a quoted text is read as a number (an error when it is none), a text field's
// value is read per row, and a value that is no number (null, empty, letters) equals nothing and differs
// from everything. Otherwise both sides are compared as texts, null reading as empty text; "<" and ">"
// follow the Russian order. LIKE compares the text forms.

#include <memory>

#include "platform/memtable/filter_options.h"
#include "platform/memtable/filter_parser.h"
#include "platform/memtable/table_data.h"

namespace tv::memtable {

class BoundFilter {
 public:
  struct Node {
    virtual ~Node() = default;
    virtual bool Eval(const TableData& data, RowId id) const = 0;
  };

  BoundFilter() = default;  // accepts every row
  // Throws FilterError for a field the table lacks or a text that cannot be compared as asked.
  static BoundFilter Bind(const FilterExpr& expr, const TableData& data, FilterOptions options);

  bool Accepts(const TableData& data, RowId id) const { return !root_ || root_->Eval(data, id); }

 private:
  std::shared_ptr<const Node> root_;
};

}  // namespace tv::memtable
