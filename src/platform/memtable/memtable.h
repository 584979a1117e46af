#pragma once
// An in-memory table: whole-table working copies of database tables (accounts, charges, payments,
// reference books) with a current row, Edit/Post, index order, a filter in the filter language with a
// per-row hook, and Locate.
//
// Every operation locks the table on its own, so the event thread and the workers may share a table.
// A caller that walks the table or reads several fields of one row holds it for the whole walk:
//
//   auto hold = table.Hold();
//   for (table.First(); !table.Eof(); table.Next()) sum += table.FieldByName("saldo").AsFloat();
//
// The filter hook runs on the thread that switches the filter on, with the table held. Errors are
// MemTableError (FilterError for filter texts), worded for the operator.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/filter_eval.h"
#include "platform/memtable/filter_options.h"
#include "platform/memtable/filter_parser.h"
#include "platform/memtable/locate.h"
#include "platform/memtable/memtable_error.h"
#include "platform/memtable/table_data.h"
#include "platform/value/row_source.h"
#include "platform/value/value.h"

namespace tv {

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // texts match by their beginning
};

class MemTable;

// A field of the table's current row (of the row being tested while the filter hook runs, of the edit
// buffer while the table is in Edit or Insert state). Valid while the table keeps its columns.
class Field {
 public:
  std::string FieldName() const;
  FieldType DataType() const;

  Value AsValue() const;
  bool IsNull() const;
  std::string AsString() const;  // null reads as empty text
  // A number field's null reads as 0; a text that is no number (empty included) is an error.
  double AsFloat() const;
  std::int64_t AsInteger() const;

  // Writes into the edit buffer (Edit, Append or Insert first), converted to the field's type: a number
  // field takes a number or a text holding one (empty text gives null); a text field takes any value's
  // text form.
  void Set(Value value);
  void Clear() { Set(Value::Null()); }

 private:
  friend class MemTable;
  Field(MemTable& table, int col) : table_(&table), col_(col) {}
  MemTable* table_;
  int col_;
};

class MemTable {
 public:
  using FilterRecordHook = std::function<bool(MemTable&)>;
  using Holder = std::unique_lock<std::recursive_mutex>;
  enum class State { Browse, Edit, Insert };

  explicit MemTable(std::string name = {});
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  const std::string& Name() const { return name_; }
  // Holds the table for this thread until the holder goes; other threads wait.
  [[nodiscard]] Holder Hold() const { return Holder(mutex_); }

  // Data. A load or copy replaces the columns and rows; the filter text and switch, the filter options,
  // the hook and the index fields stay and apply to the new rows.
  void LoadFrom(RowSource& source);
  // LoadFrom in two steps: the rows fetched, without the table, and then put in place. A reader of several
  // sources fetches the next one while another thread lays out the rows of the last (Take sorts and packs
  // them into the table's index order); Take(Fetch(source)) is LoadFrom(source).
  struct FetchedRows {
    std::vector<Column> columns;
    memtable::RowStore rows;
  };
  static FetchedRows Fetch(RowSource& source);
  // Once laid out, the fetched runs are gone; Take gives the allocator's free pages back to the system
  // then. A reader taking several tables in a row keeps them instead, so that each fetch writes into the
  // pages of the last rather than fresh ones, and gives them back once at its end.
  enum class FreedMemory { GiveBack, Keep };
  void Take(FetchedRows fetched, FreedMemory freed = FreedMemory::GiveBack);
  static void GiveBackFreedMemory();
  // The fetched runs' blocks are too large for the allocator to keep: while one of these lives, the blocks
  // a Take lets go wait for the next Fetch to write into; the last one's end frees those left.
  using FetchedBlocksKept = memtable::RowStore::BlockReuse;
  // All rows of the other table in its table order, whatever its filter or index.
  void CopyFrom(const MemTable& other);
  void EmptyDataSet();
  void Open();
  void Close();  // the rows go, the columns stay
  bool Active() const;
  std::vector<Column> Columns() const;
  int FieldCount() const;
  // Changes whenever a load or copy puts columns in place: a reader that found columns by name may keep
  // their indices for as long as it stays the same.
  std::uint64_t ColumnsGeneration() const;

  // Cursor over the visible rows (those passing the filter, in index order while indexes are active).
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when there is no row
  void SetRecNo(int recNo);

  Field FieldByName(std::string_view name);  // names without regard to letter case
  Field Fields(int index);
  // A visible row's value without moving the cursor (a bound grid reads rows this way).
  Value At(int recNo, int index) const;
  // The same cell in place, without a copy: valid while the row stays as it is (the reader holds the table).
  ValueView ViewAt(int recNo, int index) const;

  // Editing. Moving the cursor, filtering, reindexing or Locate while editing posts first.
  State GetState() const;
  void Edit();  // on an empty table: Append
  void Append();
  void Insert();  // before the current row in table order
  void Post();
  void Cancel();
  void Delete();

  // Moves to the first visible row whose fields (names separated by ";") hold the values; the cursor
  // stays where it is when none does.
  bool Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});
  // The values of `columns` (names separated by ";") in every row of the whole table, whatever its filter,
  // whose fields hold the values as an exact Locate compares them, in table order. It goes through
  // Locate's hash of keys, made once and kept current as rows change, so it costs the rows found, not the
  // table; the cursor stays where it is, and a row being edited is read as stored. Throws MemTableError
  // for a field the table lacks.
  std::vector<std::vector<Value>> RowsWhere(std::string_view fields, const std::vector<Value>& values,
                                            std::string_view columns, bool caseInsensitive = false);

  void SetIndexFieldNames(std::string names);
  std::string IndexFieldNames() const;
  void SetIndexesActive(bool active);
  bool IndexesActive() const;

  // A text that does not parse is refused with FilterError and the table keeps its previous filter.
  // Switching the filter on, changing the text or the options while it is on, and loading rows while it
  // is on run the hook once for every row the expression accepts, in index order; the cursor goes to
  // the first row. If that fails (a field the table lacks, a hook that throws) the previous filter stays
  // in force and the error propagates; after a load or copy the filter is switched off instead.
  void SetFilter(std::string text);
  std::string Filter() const;
  void SetFiltered(bool on);
  bool Filtered() const;
  void SetFilterOptions(FilterOptions options);
  FilterOptions GetFilterOptions() const;
  // How many rows of the whole table (whatever its filter) each filter text accepts, under the table's
  // filter options, in one walk; neither the filter, the cursor nor the hook take part. A text that does
  // not parse or names a field the table lacks is refused with FilterError.
  std::vector<int> CountWhere(const std::vector<std::string>& filters) const;
  // The hook decides with the table's current row being the tested row; returning false hides the row.
  // A row posted while the filter is on is tested again, expression first. The hook may read other
  // tables (it then holds them while this one is held, so two threads must not filter two tables whose
  // hooks read each other) but may not move or change this one.
  void SetOnFilterRecord(FilterRecordHook hook);

 private:
  friend class Field;
  using RowId = memtable::RowId;
  struct Applied {
    std::vector<RowId> view;
    memtable::BoundFilter bound;
  };

  template <class T>
  T Read(const T& member) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return member;
  }
  void RequireActive() const;
  void RequireNotFiltering() const;
  void RequireMovable();  // active, not inside the hook, edits posted
  [[noreturn]] void Fail(const std::string& problem) const;

  // order: the rows in index order when already known.
  void Install(std::vector<Column> columns, memtable::RowStore rows, std::optional<std::vector<RowId>> order = {});
  void InstallLaidOut(std::vector<Column> columns, memtable::RowStore rows, std::vector<RowId> order,
                      std::vector<RowId> natural);
  bool SameIndexAs(const MemTable& other) const;
  std::vector<RowId> Ordered() const;
  Applied ApplyFilter(const std::vector<RowId>& ordered, const memtable::FilterExpr& expr, FilterOptions options);
  bool CallHook(RowId id);
  bool Visible(RowId id);
  void Reorder();
  void Refilter(bool on, memtable::FilterExpr expr, FilterOptions options);
  void ShowFirst(std::vector<RowId> view);

  bool RowLess(RowId a, RowId b) const;
  void EnsureNaturalPositions() const;
  void EnsureViewPositions() const;
  static constexpr size_t kNoPlace = ~size_t{0};
  struct Spot {
    bool known = false;            // false: a new row
    size_t ordered = kNoPlace;     // its place in ordered_ when its index fields changed
    size_t view = kNoPlace;        // its place in view_ when it was visible
  };
  Spot Find(RowId id, bool in_order);
  void Place(RowId id, Spot was);

  ValueView CurrentCell(int col) const;
  void SetCell(int col, Value value);
  memtable::LocateKeys& KeysFor(const std::vector<int>& cols, bool fold);
  void ForgetKeys(RowId id);
  void NoteKeys(RowId id);

  static constexpr RowId kNoRow = ~RowId{0};

  mutable std::recursive_mutex mutex_;
  const std::string name_;
  bool active_ = false;
  std::uint64_t columns_generation_ = 0;
  memtable::TableData data_;
  std::vector<RowId> natural_;  // table order
  std::vector<RowId> ordered_;  // natural_ in index order while indexes are active
  std::vector<RowId> view_;     // ordered_ rows that pass the filter
  size_t cur_ = 0;
  bool bof_ = true, eof_ = true;
  mutable std::vector<std::uint32_t> natural_pos_, view_pos_;
  mutable bool natural_pos_ok_ = false, view_pos_ok_ = false;

  std::string index_names_;
  bool indexes_active_ = true;
  std::vector<int> index_cols_;

  memtable::FilterExpr filter_;
  bool filtered_ = false;
  FilterOptions filter_options_;
  FilterRecordHook hook_;
  memtable::BoundFilter bound_;
  RowId hook_row_ = kNoRow;

  State state_ = State::Browse;
  std::vector<Value> edit_buf_;
  RowId edit_row_ = kNoRow;
  RowId insert_before_ = kNoRow;

  std::vector<std::unique_ptr<memtable::LocateKeys>> keys_;
};

}  // namespace tv
