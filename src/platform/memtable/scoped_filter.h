#pragma once
// A table's filter set for a scope: what was set before (text and switch) comes back when the scope ends,
// by an exception too, so a job that fails half-way never leaves a shared table filtered.
//
//   ScopedFilter accounts(tables.KartMemTable);
//   accounts.Apply("UF LIKE 'Ф%'");   // the hook runs for every accepted row
//   ...                               // the old filter is back after the scope

#include <string>

#include "platform/memtable/memtable.h"

namespace tv {

class ScopedFilter {
 public:
  explicit ScopedFilter(MemTable& table);
  ~ScopedFilter();
  ScopedFilter(const ScopedFilter&) = delete;
  ScopedFilter& operator=(const ScopedFilter&) = delete;

  // Switches the filter off, sets the text and switches it on. A text that does not parse is refused
  // with FilterError and leaves the filter off.
  void Apply(std::string text);
  // Switches the filter off (the text stays).
  void Off();
  MemTable& Table() const { return table_; }

 private:
  MemTable& table_;
  std::string text_;
  bool filtered_;
};

}  // namespace tv
