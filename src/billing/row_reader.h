#pragma once
// Reads the visible rows of an in-memory table by record number, through columns found by name once,
// without moving the table's cursor, each cell in place: numbers as numbers, texts copied only where kept. The caller holds the table (MemTable::Hold) for the whole read.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/memtable.h"

namespace tv::billing {

class RowReader {
 public:
  // Throws MemTableError naming the table and the first column it lacks.
  RowReader(const MemTable& table, std::initializer_list<std::string_view> names);

  int Count() const { return table_.RecordCount(); }
  // Field f (its place in the name list) of record rec (1-based): null reads as empty text.
  std::string Text(int rec, int f) const;
  // The same text into `into`, which keeps its room.
  void TextInto(int rec, int f, std::string& into) const;
  // The same text in place; a field that is no text is written into `scratch`, which it then views.
  std::string_view TextView(int rec, int f, std::string& scratch) const;
  // A number field, or a text holding a number; null and empty text read as 0. Throws for other text.
  double Number(int rec, int f) const;

 private:
  const MemTable& table_;
  std::vector<int> cols_;
  std::vector<std::string> names_;
};

// A number held as text ("1,5" or "1.5"); throws std::runtime_error naming the field for anything else.
double ReadDecimal(std::string_view text, std::string_view field);

}  // namespace tv::billing
