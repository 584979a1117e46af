#pragma once
// The rows of a reference book (budgets, settlements, streets, areas, controllers, charge kinds, norms) as
// the selection lookups and the pick lists read them: every row in the book's own order, whatever filter
// another screen has left on the in-memory table, which stays untouched.

#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::cards {

struct ReferenceRow {
  std::string key;    // id, or kod for streets and norms
  std::string name;
  std::string punkt;  // streets: the settlement's id
  double norm = 0;    // norms: the monthly quantity
  std::string tip;    // norms: "1" per resident, "0" not
};

// key_field: "id" or "kod". Columns the table lacks read as empty (0 for the norm).
std::vector<ReferenceRow> ReferenceRows(const MemTable& table, std::string_view key_field = "id");

// Rows whose name begins with the text, without regard to letter case or ё and е; an empty text takes every row.
std::vector<ReferenceRow> NamesBeginningWith(const std::vector<ReferenceRow>& rows, std::string_view text);

// A key as the filter texts write it: a number in its shortest decimal form ("07" becomes "7"); a key that
// is no number stays as it is.
std::string KeyNumber(std::string_view key);

}  // namespace tv::cards
