/*
 * Holds a table's columns, a case-folded name index, the row store, and per-column caches of
 * derived cell forms. A column's cache is created only when its form is first asked for, sized to
 * every slot then. Add grows each cache made so far by one unknown entry, Replace and Drop mark
 * the row unknown again, and Reset discards every cache.
 */
#include "platform/memtable/table_data.h"

#include "platform/memtable/case_fold.h"
#include "platform/memtable/collation_key.h"
#include "platform/memtable/memtable_error.h"

namespace tv::memtable {

void TableData::Reset(std::vector<Column> columns, RowStore rows) {
  columns_ = std::move(columns);
  // A store whose width differs from the column count is replaced by an empty one of the right
  // width.
  rows_ = rows.Width() == columns_.size() ? std::move(rows) : RowStore(columns_.size());
  by_name_.clear();
  for (size_t i = 0; i < columns_.size(); ++i) by_name_.emplace(FoldCase(columns_[i].name), static_cast<int>(i));
  folded_.clear();
  numbers_.clear();
  sort_keys_.clear();
  // One empty cache pointer per column; Get and FoldedOf fill them on demand.
  folded_.resize(columns_.size());
  numbers_.resize(columns_.size());
  sort_keys_.resize(columns_.size());
}

void TableData::Clear() {
  // Columns are moved out first because Reset takes them by value and reassigns columns_.
  std::vector<Column> columns = std::move(columns_);
  const size_t width = columns.size();
  Reset(std::move(columns), RowStore(width));
}

int TableData::ColumnIndex(std::string_view name) const {
  auto it = by_name_.find(FoldCase(name));
  return it == by_name_.end() ? -1 : it->second;
}

std::vector<int> TableData::ColumnList(std::string_view names, const std::string& table) const {
  std::vector<int> cols;
  size_t start = 0;
  // The `<=` lets the segment after the last ';' be read; "A; ;B" yields A and B, the blank middle
  // skipped.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view name = names.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) {
      const int col = ColumnIndex(name);
      if (col < 0) throw MemTableError("Таблица " + table + ": нет поля " + std::string(name));
      cols.push_back(col);
    }
    start = end + 1;
  }
  return cols;
}

RowId TableData::Add(std::span<const ValueView> values) {
  rows_.Append(values);
  // Only caches that already exist grow; the new entry is unknown, so the row's form is computed
  // when first read.
  EachDerived([](auto& d) {
    d.values.emplace_back();
    d.known.push_back(0);
  });
  for (auto& f : folded_)
    if (f) f->entry.push_back(0);
  return static_cast<RowId>(rows_.Size() - 1);
}

void TableData::Replace(RowId id, std::span<const ValueView> values) {
  rows_.Replace(id, values);
  Forget(id);
}

void TableData::Drop(RowId id) {
  rows_.Clear(id);
  Forget(id);
}

template <class F>
void TableData::EachDerived(F f) {
  auto each = [&f](auto& cache) {
    for (auto& c : cache)
      if (c) f(*c);
  };
  each(numbers_);
  each(sort_keys_);
}

void TableData::Forget(RowId id) {
  // Only the flag is reset; the stale value stays until recomputed on the next read.
  EachDerived([id](auto& d) { d.known[id] = 0; });
  for (auto& f : folded_)
    if (f) f->entry[id] = 0;
}

template <class T, class Make>
const T& TableData::Get(std::vector<std::unique_ptr<Derived<T>>>& cache, RowId id, int col, Make make) const {
  // A new cache spans every current slot, and Add keeps it in step afterwards.
  auto& slot = cache[static_cast<size_t>(col)];
  if (!slot) {
    slot = std::make_unique<Derived<T>>();
    slot->values.resize(rows_.Size());
    slot->known.resize(rows_.Size(), 0);
  }
  if (!slot->known[id]) {
    slot->values[id] = make();
    slot->known[id] = 1;
  }
  return slot->values[id];
}

std::string_view TableData::FoldedOf(RowId id, int col) const {
  auto& slot = folded_[static_cast<size_t>(col)];
  if (!slot) {
    slot = std::make_unique<Folded>();
    slot->entry.assign(rows_.Size(), 0);
  }
  Folded& f = *slot;
  std::uint32_t& entry = f.entry[id];
  if (entry == 0) {
    const ValueView v = Cell(id, col);
    // Numbers are folded through their text form; a null cell gives empty text.
    const std::string number = v.IsNumber() ? v.AsText() : std::string();
    const std::string_view original = v.IsText() ? v.Text() : std::string_view(number);
    auto it = f.places.find(original);
    if (it == f.places.end()) {
      f.originals.emplace_back(original);
      f.folded.push_back(FoldCase(original));
      // Keys view strings in the originals deque, whose push_back never moves earlier elements.
      // Entries are one-based: the first distinct text gets 1 and reads folded[0].
      it = f.places.emplace(f.originals.back(), static_cast<std::uint32_t>(f.folded.size())).first;
    }
    entry = it->second;
  }
  return f.folded[entry - 1];
}

std::string_view TableData::TextOf(RowId id, int col, bool folded) const {
  if (folded) return FoldedOf(id, col);
  const ValueView v = Cell(id, col);
  if (v.IsNull()) return {};
  if (v.IsText()) return v.Text();
  return FoldedOf(id, col);  // a number's text has no letters to fold
}

std::optional<double> TableData::NumberOf(RowId id, int col) const {
  // Only text cells are parsed and cached; integer and float cells convert directly each time.
  if (const auto& slot = numbers_[static_cast<size_t>(col)]; slot && slot->known[id]) return slot->values[id];
  const ValueView v = Cell(id, col);
  if (v.IsInteger()) return static_cast<double>(v.Integer());
  if (v.IsFloat()) return v.Float();
  if (v.IsNull()) return std::nullopt;
  return Get(numbers_, id, col, [&] { return ParseDecimal(v.Text()); });
}

const std::string& TableData::SortKeyOf(RowId id, int col) const {
  // Number cells are keyed by their shortest text, null cells by empty text.
  return Get(sort_keys_, id, col, [&] { return CollationKey(TextOf(id, col, false)); });
}

}  // namespace tv::memtable
