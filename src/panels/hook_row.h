#pragma once
// The row a filter hook is looking at, read so that nothing in it can make the hook fail: a number that is
// not one (an empty residents count, a coefficient typed as text) reads as 0, a date that is not one as
// none, a column the table lacks as empty. One bad row then changes no total instead of failing every
// document and search that filters the table.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::panels {

// The columns a hook has read, found by name once for as long as the table keeps its columns. A hook
// keeps one per table; the table is held while its hook runs.
class HookColumns {
 public:
  // Forgets the columns found when the table has put other columns in place since.
  void Check(const MemTable& table);
  // The field of the row being tested, or nullptr when the table has no column of that name.
  const Field* Find(MemTable& table, std::string_view field);

 private:
  struct Entry {
    std::string field;
    std::optional<Field> found;
  };
  std::uint64_t generation_ = 0;
  std::vector<Entry> entries_;
};

class HookRow {
 public:
  // Without columns the fields are looked up by name on every read.
  HookRow(MemTable& table, HookColumns* columns = nullptr) : table_(table), columns_(columns) {
    if (columns_) columns_->Check(table_);
  }

  std::string Text(std::string_view field) const;
  // Numbers and texts holding one ("1,5" or "1.5"); anything else 0.
  double Number(std::string_view field) const;
  // "dd.mm.yyyy"; nullopt for anything else.
  std::optional<std::chrono::year_month_day> Date(std::string_view field) const;

 private:
  Value Read(std::string_view field) const;
  MemTable& table_;
  HookColumns* columns_;
};

}  // namespace tv::panels
