#pragma once
// A book's in-memory table held by this thread with its filter switched off, so that the browser shows,
// finds, changes and deletes among all of its rows; the filter a pick list set comes back when the scope
// ends, by an exception too.
//
//   WholeBook streets(p.tables.UlMemTable);
//   if (streets.Find("12")) streets->Delete();

#include <string>

#include "platform/memtable/memtable.h"

namespace tv::settings {

class WholeBook {
 public:
  explicit WholeBook(MemTable& table);
  ~WholeBook();
  WholeBook(const WholeBook&) = delete;
  WholeBook& operator=(const WholeBook&) = delete;

  MemTable* operator->() const { return &table_; }
  MemTable& operator*() const { return table_; }

  // Moves to the row whose id is the decimal text id (exact); false, and the cursor unmoved, when none is.
  bool Find(const std::string& id);

 private:
  MemTable& table_;
  MemTable::Holder hold_;
  bool filtered_;
};

}  // namespace tv::settings
