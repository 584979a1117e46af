#pragma once
// Index fields ("npi;uli;domi;korp;kvi"): the order in which a table's rows are walked while its indexes
// are active. Each field compares by its values' type: numbers as numbers, texts in the Russian order,
// nulls before everything; rows equal on every field keep their table order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/table_data.h"

namespace tv::memtable {

// <0, 0, >0 by the index fields alone.
int CompareByIndex(const TableData& data, const std::vector<int>& fields, RowId a, RowId b);

// Stable sort of rows by the index fields.
void SortByIndex(const TableData& data, const std::vector<int>& fields, std::vector<RowId>& rows);

}  // namespace tv::memtable
