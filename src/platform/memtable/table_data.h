#pragma once
// The rows and columns of an in-memory table, without cursor or view, plus the derived forms of cells
// that filters, indexes and Locate compare: folded text, number read from text, collation key. Each
// derived form is computed for a column the first time it is asked for and kept until its row changes.
// Not locked: the owning table's lock covers it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/memtable/row_store.h"
#include "platform/value/row_source.h"
#include "platform/value/value.h"

namespace tv::memtable {

// A row's slot in the store; it stays the row's id while the row lives, whatever the order or filter.
using RowId = std::uint32_t;

class TableData {
 public:
  // The store's width is the number of columns.
  void Reset(std::vector<Column> columns, RowStore rows);
  void Clear();  // rows only, the columns stay

  const std::vector<Column>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Column by name without regard to letter case; -1 when the table has none of that name.
  int ColumnIndex(std::string_view name) const;
  // Columns of a list of names separated by ";" (blanks around names ignored). Throws MemTableError
  // naming the table and the first name it lacks.
  std::vector<int> ColumnList(std::string_view names, const std::string& table) const;

  size_t Slots() const { return rows_.Size(); }
  const RowStore& Rows() const { return rows_; }
  // The cell in place: a text views the stored bytes, valid until the table's rows change.
  ValueView Cell(RowId id, int col) const { return rows_.Cell(id, static_cast<size_t>(col)); }

  RowId Add(std::span<const ValueView> values);
  void Replace(RowId id, std::span<const ValueView> values);
  void Drop(RowId id);

  // The cell as text: null reads as empty text, numbers in their shortest form; folded when asked.
  // The view stays valid until the table's rows change.
  std::string_view TextOf(RowId id, int col, bool folded) const;
  // The cell as a number: text is read with a point or a comma; null and unreadable text give none.
  std::optional<double> NumberOf(RowId id, int col) const;
  // Collation key of the cell's text (Russian order); meaningful for text cells.
  const std::string& SortKeyOf(RowId id, int col) const;

 private:
  template <class T>
  struct Derived {
    std::vector<T> values;
    std::vector<std::uint8_t> known;
  };
  // Derived vectors always span every slot, so a reference handed out stays put while others are made.
  template <class T, class Make>
  const T& Get(std::vector<std::unique_ptr<Derived<T>>>& cache, RowId id, int col, Make make) const;
  template <class F>
  void EachDerived(F f);
  void Forget(RowId id);

  // Folded texts of one column, each distinct text folded once and shared by its rows: a filter over
  // a column of settlements or kinds of person then reads a few hot texts instead of one per row.
  struct Folded {
    std::vector<std::uint32_t> entry;  // per row: 1 + place in folded; 0 not yet known
    std::deque<std::string> originals, folded;
    std::unordered_map<std::string_view, std::uint32_t> places;  // views into originals
  };
  std::string_view FoldedOf(RowId id, int col) const;

  std::vector<Column> columns_;
  std::unordered_map<std::string, int> by_name_;
  RowStore rows_;  // dropped rows keep their slot, emptied
  mutable std::vector<std::unique_ptr<Folded>> folded_;
  mutable std::vector<std::unique_ptr<Derived<std::optional<double>>>> numbers_;
  mutable std::vector<std::unique_ptr<Derived<std::string>>> sort_keys_;
};

}  // namespace tv::memtable
