#include "platform/memtable/memtable.h"

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

#include "platform/memtable/index_order.h"

namespace tv {

using Lock = std::lock_guard<std::recursive_mutex>;

MemTable::MemTable(std::string name) : name_(std::move(name)) {}

void MemTable::Fail(const std::string& problem) const { throw MemTableError("Таблица " + name_ + ": " + problem); }

void MemTable::RequireActive() const {
  if (!active_) Fail("таблица закрыта");
}

void MemTable::RequireNotFiltering() const {
  if (hook_row_ != kNoRow) Fail("обработчик фильтра не может перемещать или менять таблицу");
}

void MemTable::RequireMovable() {
  RequireActive();
  RequireNotFiltering();
  if (state_ != State::Browse) Post();
}

// ---- data ----

namespace {

// Loaded rows laid out in the order of the table's index: `slots` holds each row's new slot, in load order.
struct LaidOut {
  memtable::RowStore rows;
  std::vector<memtable::RowId> slots;
};

// Filters, hooks, lists and grouped passes walk a table in index order and read a few cells of every row.
// Rows kept in load order put each of those rows anywhere in the table's memory, a cache miss per row once
// the table outgrows the cache; written again in index order, the walk reads memory front to back, at the
// same cost per row for any number of rows. nullopt, with the rows given back in `unchanged`, when there is
// no index to follow (or it does not fit the columns: Install reports that).
std::optional<LaidOut> InIndexOrder(const std::vector<Column>& columns, memtable::RowStore rows,
                                    const std::string& index_names, const std::string& table,
                                    memtable::RowStore& unchanged) {
  memtable::TableData data;
  data.Reset(columns, memtable::RowStore(columns.size()));
  std::vector<int> fields;
  try {
    fields = data.ColumnList(index_names, table);
  } catch (const MemTableError&) {
    fields.clear();
  }
  if (fields.empty() || rows.Size() < 2) {
    unchanged = std::move(rows);
    return std::nullopt;
  }
  data.Reset(columns, std::move(rows));
  std::vector<memtable::RowId> order(data.Slots());
  std::iota(order.begin(), order.end(), memtable::RowId{0});
  memtable::SortByIndex(data, fields, order);
  // Written anew anyway, the rows are also packed: a month's accounts repeat their settlement, street,
  // house and kinds row after row.
  LaidOut out{memtable::RowStore::Packed(data.Rows(), order), std::vector<memtable::RowId>(order.size())};
  for (size_t i = 0; i < order.size(); ++i) out.slots[order[i]] = static_cast<memtable::RowId>(i);
  return out;
}

}  // namespace

void MemTable::LoadFrom(RowSource& source) { Take(Fetch(source)); }

MemTable::FetchedRows MemTable::Fetch(RowSource& source) {
  // The rows are fetched before the table is locked: readers of the old rows are not kept waiting by
  // the database. Each fetched row is packed straight from the source's own buffer.
  std::vector<Column> columns = source.Columns();
  const size_t width = columns.size();
  FetchedRows fetched{std::move(columns), memtable::RowStore::ForFetch(width)};
  std::vector<ValueView> row;
  while (source.NextViews(row)) fetched.rows.Append(row);
  return fetched;
}

void MemTable::GiveBackFreedMemory() { malloc_trim(0); }

void MemTable::Take(FetchedRows fetched, FreedMemory freed) {
  std::vector<Column>& columns = fetched.columns;
  memtable::RowStore& rows = fetched.rows;
  Lock lock(mutex_);
  RequireNotFiltering();
  std::optional<LaidOut> laid;
  if (indexes_active_) laid = InIndexOrder(columns, std::move(rows), index_names_, name_, rows);
  if (!laid) {
    Install(std::move(columns), std::move(rows));
    return;
  }
  std::vector<RowId> order(laid->slots.size());
  std::iota(order.begin(), order.end(), RowId{0});
  InstallLaidOut(std::move(columns), std::move(laid->rows), std::move(order), std::move(laid->slots));
  // The runs as fetched are gone; the allocator keeps their pages unless told to give them back.
  if (freed == FreedMemory::GiveBack) GiveBackFreedMemory();
}

// The rows come in index order already: slot i is the i-th row of the index, and `natural` keeps the
// table order (each row's slot, in load order).
void MemTable::InstallLaidOut(std::vector<Column> columns, memtable::RowStore rows, std::vector<RowId> order,
                              std::vector<RowId> natural) {
  struct TableOrder {
    MemTable& t;
    std::vector<RowId>& natural;
    ~TableOrder() {
      t.natural_ = std::move(natural);
      t.natural_pos_ok_ = false;
    }
  } table_order{*this, natural};
  Install(std::move(columns), std::move(rows), std::move(order));
}

void MemTable::CopyFrom(const MemTable& other) {
  if (&other == this) return;
  std::scoped_lock lock(mutex_, other.mutex_);
  RequireNotFiltering();
  // The copy shares the other table's stored rows; an edit on either side writes its own. When both
  // walk the same index, the other's order is taken over instead of sorting again.
  // The copy's slots then follow that index too, so that its passes walk the shared rows in the order they
  // were laid out.
  if (indexes_active_ && other.indexes_active_ && SameIndexAs(other)) {
    std::vector<RowId> place(other.data_.Slots());
    for (size_t i = 0; i < other.ordered_.size(); ++i) place[other.ordered_[i]] = static_cast<RowId>(i);
    std::vector<RowId> natural;
    natural.reserve(other.natural_.size());
    for (RowId id : other.natural_) natural.push_back(place[id]);
    std::vector<RowId> order(other.ordered_.size());
    std::iota(order.begin(), order.end(), RowId{0});
    InstallLaidOut(other.data_.Columns(), memtable::RowStore::Shared(other.data_.Rows(), other.ordered_),
                   std::move(order), std::move(natural));
    return;
  }
  Install(other.data_.Columns(), memtable::RowStore::Shared(other.data_.Rows(), other.natural_));
}

bool MemTable::SameIndexAs(const MemTable& other) const {
  try {
    return other.data_.ColumnList(index_names_, name_) == other.index_cols_;
  } catch (const MemTableError&) {
    return false;
  }
}

void MemTable::Install(std::vector<Column> columns, memtable::RowStore rows, std::optional<std::vector<RowId>> order) {
  state_ = State::Browse;
  edit_buf_.clear();
  data_.Reset(std::move(columns), std::move(rows));
  ++columns_generation_;
  const size_t n = data_.Slots();
  natural_.resize(n);
  std::iota(natural_.begin(), natural_.end(), RowId{0});
  natural_pos_ok_ = false;
  keys_.clear();
  active_ = true;

  // Rows that arrived are kept even when the index or the filter no longer fits the columns; the misfit
  // is switched off and reported.
  std::exception_ptr error;
  try {
    index_cols_ = data_.ColumnList(index_names_, name_);
  } catch (...) {
    index_cols_.clear();
    error = std::current_exception();
  }
  ordered_ = order ? std::move(*order) : Ordered();
  try {
    Applied applied = ApplyFilter(ordered_, filter_, filter_options_);
    bound_ = std::move(applied.bound);
    ShowFirst(std::move(applied.view));
  } catch (...) {
    filtered_ = false;
    bound_ = {};
    ShowFirst(ordered_);
    if (!error) error = std::current_exception();
  }
  if (error) std::rethrow_exception(error);
}

void MemTable::EmptyDataSet() {
  Lock lock(mutex_);
  RequireActive();
  RequireNotFiltering();
  state_ = State::Browse;
  data_.Clear();
  natural_.clear();
  ordered_.clear();
  keys_.clear();
  natural_pos_ok_ = false;
  ShowFirst({});
}

void MemTable::Open() {
  Lock lock(mutex_);
  if (active_) return;
  RequireNotFiltering();
  Install(data_.Columns(), memtable::RowStore(static_cast<size_t>(data_.ColumnCount())));
}

void MemTable::Close() {
  Lock lock(mutex_);
  RequireNotFiltering();
  state_ = State::Browse;
  data_.Clear();
  natural_.clear();
  ordered_.clear();
  keys_.clear();
  natural_pos_ok_ = false;
  ShowFirst({});
  active_ = false;
}

bool MemTable::Active() const { return Read(active_); }

std::vector<Column> MemTable::Columns() const {
  Lock lock(mutex_);
  return data_.Columns();
}

int MemTable::FieldCount() const {
  Lock lock(mutex_);
  return data_.ColumnCount();
}

std::uint64_t MemTable::ColumnsGeneration() const { return Read(columns_generation_); }

// ---- cursor ----

void MemTable::ShowFirst(std::vector<RowId> view) {
  view_ = std::move(view);
  view_pos_ok_ = false;
  cur_ = 0;
  bof_ = true;
  eof_ = view_.empty();
}

void MemTable::First() {
  Lock lock(mutex_);
  RequireMovable();
  cur_ = 0;
  bof_ = true;
  eof_ = view_.empty();
}

void MemTable::Next() {
  Lock lock(mutex_);
  RequireMovable();
  if (view_.empty()) {
    bof_ = eof_ = true;
  } else if (cur_ + 1 < view_.size()) {
    ++cur_;
    bof_ = eof_ = false;
  } else {
    eof_ = true;
    bof_ = false;
  }
}

void MemTable::Prior() {
  Lock lock(mutex_);
  RequireMovable();
  if (view_.empty()) {
    bof_ = eof_ = true;
  } else if (cur_ > 0) {
    --cur_;
    bof_ = eof_ = false;
  } else {
    bof_ = true;
    eof_ = false;
  }
}

void MemTable::Last() {
  Lock lock(mutex_);
  RequireMovable();
  cur_ = view_.empty() ? 0 : view_.size() - 1;
  eof_ = true;
  bof_ = view_.empty();
}

bool MemTable::Eof() const {
  Lock lock(mutex_);
  return !active_ || eof_;
}

bool MemTable::Bof() const {
  Lock lock(mutex_);
  return !active_ || bof_;
}

bool MemTable::IsEmpty() const {
  Lock lock(mutex_);
  return !active_ || view_.empty();
}

int MemTable::RecordCount() const {
  Lock lock(mutex_);
  return active_ ? static_cast<int>(view_.size()) : 0;
}

int MemTable::RecNo() const {
  Lock lock(mutex_);
  return active_ && !view_.empty() ? static_cast<int>(cur_) + 1 : 0;
}

void MemTable::SetRecNo(int recNo) {
  Lock lock(mutex_);
  RequireMovable();
  if (view_.empty()) return;
  cur_ = static_cast<size_t>(std::clamp(recNo, 1, static_cast<int>(view_.size())) - 1);
  bof_ = eof_ = false;
}

Field MemTable::FieldByName(std::string_view name) {
  Lock lock(mutex_);
  const int col = data_.ColumnIndex(name);
  if (col < 0) Fail("нет поля " + std::string(name));
  return Field(*this, col);
}

Field MemTable::Fields(int index) {
  Lock lock(mutex_);
  if (index < 0 || index >= data_.ColumnCount()) Fail("нет поля номер " + std::to_string(index));
  return Field(*this, index);
}

Value MemTable::At(int recNo, int index) const {
  Lock lock(mutex_);  // the copy is made before another thread may change the row
  return ViewAt(recNo, index).ToValue();
}

ValueView MemTable::ViewAt(int recNo, int index) const {
  Lock lock(mutex_);
  if (recNo < 1 || recNo > static_cast<int>(view_.size())) Fail("нет записи номер " + std::to_string(recNo));
  if (index < 0 || index >= data_.ColumnCount()) Fail("нет поля номер " + std::to_string(index));
  return data_.Cell(view_[static_cast<size_t>(recNo - 1)], index);
}

ValueView MemTable::CurrentCell(int col) const {
  if (col < 0 || col >= data_.ColumnCount()) Fail("нет поля номер " + std::to_string(col));
  if (hook_row_ != kNoRow) return data_.Cell(hook_row_, col);
  if (state_ != State::Browse) return edit_buf_[static_cast<size_t>(col)];
  if (!active_ || view_.empty()) return {};
  return data_.Cell(view_[cur_], col);
}

// ---- index ----

std::vector<memtable::RowId> MemTable::Ordered() const {
  std::vector<RowId> rows = natural_;
  if (indexes_active_) memtable::SortByIndex(data_, index_cols_, rows);
  return rows;
}

// New order, same visible rows, same current row; the hook does not run again.
void MemTable::Reorder() {
  EnsureViewPositions();
  const RowId current = view_.empty() ? kNoRow : view_[cur_];
  ordered_ = Ordered();
  std::vector<RowId> view;
  view.reserve(view_.size());
  for (RowId id : ordered_)
    if (view_pos_[id] != kNoRow) view.push_back(id);
  view_ = std::move(view);
  view_pos_ok_ = false;
  if (current != kNoRow) {
    EnsureViewPositions();
    cur_ = view_pos_[current];
  }
}

void MemTable::SetIndexFieldNames(std::string names) {
  Lock lock(mutex_);
  if (!active_) {
    index_names_ = std::move(names);
    return;
  }
  RequireMovable();
  index_cols_ = data_.ColumnList(names, name_);
  index_names_ = std::move(names);
  Reorder();
}

std::string MemTable::IndexFieldNames() const { return Read(index_names_); }

void MemTable::SetIndexesActive(bool active) {
  Lock lock(mutex_);
  if (active == indexes_active_) return;
  if (!active_) {
    indexes_active_ = active;
    return;
  }
  RequireMovable();
  indexes_active_ = active;
  Reorder();
}

bool MemTable::IndexesActive() const { return Read(indexes_active_); }

// ---- filter ----

bool MemTable::CallHook(RowId id) {
  if (!hook_) return true;
  struct Testing {
    RowId& row;
    ~Testing() { row = kNoRow; }
  } testing{hook_row_};
  hook_row_ = id;
  return hook_(*this);
}

MemTable::Applied MemTable::ApplyFilter(const std::vector<RowId>& ordered, const memtable::FilterExpr& expr,
                                        FilterOptions options) {
  Applied out;
  if (!filtered_) {
    out.view = ordered;
    return out;
  }
  try {
    out.bound = memtable::BoundFilter::Bind(expr, data_, options);
  } catch (const FilterError& e) {
    throw e.WithTable(name_);
  }
  // The expression is tested in storage order, which walks memory straight through; the hook then
  // sees the accepted rows in index order.
  std::vector<std::uint8_t> accepted(data_.Slots(), 0);
  for (RowId id = 0; id < data_.Slots(); ++id) accepted[id] = out.bound.Accepts(data_, id);
  for (RowId id : ordered)
    if (accepted[id] && CallHook(id)) out.view.push_back(id);
  return out;
}

bool MemTable::Visible(RowId id) { return !filtered_ || (bound_.Accepts(data_, id) && CallHook(id)); }

// Filter settings take effect at once while the filter is on (or being switched on), and then only when
// the whole table could be filtered by them; otherwise they are only kept.
void MemTable::Refilter(bool on, memtable::FilterExpr expr, FilterOptions options) {
  if (!active_ || (!on && !filtered_)) {
    filtered_ = on;
    filter_ = std::move(expr);
    filter_options_ = options;
    return;
  }
  RequireMovable();
  const bool was_on = filtered_;
  filtered_ = on;
  Applied applied;
  try {
    applied = ApplyFilter(ordered_, expr, options);
  } catch (...) {
    filtered_ = was_on;
    throw;
  }
  filter_ = std::move(expr);
  filter_options_ = options;
  bound_ = std::move(applied.bound);
  ShowFirst(std::move(applied.view));
}

void MemTable::SetFilter(std::string text) {
  memtable::FilterExpr expr;
  try {
    expr = memtable::ParseFilter(text);
  } catch (const FilterError& e) {
    throw e.WithTable(name_);
  }
  Lock lock(mutex_);
  if (expr.text != filter_.text) Refilter(filtered_, std::move(expr), filter_options_);
}

std::string MemTable::Filter() const { return Read(filter_.text); }

void MemTable::SetFiltered(bool on) {
  Lock lock(mutex_);
  if (on != filtered_) Refilter(on, filter_, filter_options_);
}

bool MemTable::Filtered() const { return Read(filtered_); }

void MemTable::SetFilterOptions(FilterOptions options) {
  Lock lock(mutex_);
  if (options != filter_options_) Refilter(filtered_, filter_, options);
}

FilterOptions MemTable::GetFilterOptions() const { return Read(filter_options_); }

std::vector<int> MemTable::CountWhere(const std::vector<std::string>& filters) const {
  Lock lock(mutex_);
  std::vector<memtable::BoundFilter> bound;
  try {
    for (const std::string& text : filters)
      bound.push_back(memtable::BoundFilter::Bind(memtable::ParseFilter(text), data_, filter_options_));
  } catch (const FilterError& e) {
    throw e.WithTable(name_);
  }
  std::vector<int> counts(bound.size(), 0);
  for (RowId id : natural_)
    for (size_t f = 0; f < bound.size(); ++f) counts[f] += bound[f].Accepts(data_, id) ? 1 : 0;
  return counts;
}

void MemTable::SetOnFilterRecord(FilterRecordHook hook) {
  Lock lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace tv
