#pragma once
// How a store writes a whole table's rows compactly. A column whose rows repeat a few values (a
// settlement, a street, a kind of person, a flag) keeps each distinct value once, in the column's own
// list, and each row holds a one- or two-byte place in that list; the other columns keep their kind,
// their end and their bytes in the row as any row does. The layout never changes once made, so the
// stores that share rows share it too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/value/value.h"

namespace tv::memtable {

class RowStore;

struct PackedLayout {
  enum Mode : std::uint8_t { kInRow, kCode8, kCode16 };
  struct ColumnPack {
    Mode mode = kInRow;
    std::uint32_t at = 0;  // a coded column: its code's byte among the codes; in row: its place among those
  };
  std::vector<ColumnPack> columns;
  size_t in_row = 0;      // columns kept in the row
  size_t code_bytes = 0;  // bytes of every coded column's code
  std::vector<std::vector<ValueView>> values;  // a coded column's distinct values, by code
  std::unique_ptr<char[]> text_bytes;          // the bytes those texts view, one after another

  // Chooses the coded columns from the given rows of a store and codes them: `codes` gets, for each
  // coded column, the code of every row in the order of `slots` (nothing for a column kept in the row).
  static PackedLayout Plan(const RowStore& from, std::span<const std::uint32_t> slots,
                           std::vector<std::vector<std::uint16_t>>& codes);
};

}  // namespace tv::memtable
