#pragma once
// The order the month closing (and re-indexing, for the accounts' rows) sends its updates in. A month
// larger than the engine's page cache reads a page again for almost every row that is updated out of the
// order the engine keeps the rows in, so the closing updates a table's rows in the order it read them,
// which is also the order a copy of that table keeps. The writes of one account keep their own order, and so do the writes of ids the engine
// takes for one (it ignores trailing blanks): the last write of a row stays the last.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/memtable/memtable.h"

namespace tv::worker {

// A text as the engine compares it: without its trailing blanks.
std::string_view EngineText(std::string_view id);

// Runs `read` with the table's rows in the order they were loaded (its indexes off meanwhile, back on
// afterwards, also when `read` throws). The caller holds the table.
void InLoadedOrder(MemTable& table, const std::function<void()>& read);

// Each account's place in the order a table's rows were loaded: that of its first row.
class LoadedOrder {
 public:
  // The caller holds the table.
  LoadedOrder(MemTable& table, std::string_view id_column);
  // After every account of the table for an id it lacks.
  size_t Of(std::string_view id) const;

 private:
  std::unordered_map<std::string, size_t> first_;
};

}  // namespace tv::worker
