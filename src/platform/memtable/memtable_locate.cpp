// Locate on an in-memory table. Exact searches use a hash of keys per field set and letter-case choice,
// made on first use and kept current as rows are posted and deleted; partial searches walk the rows.

#include <algorithm>

#include "platform/memtable/memtable.h"

namespace tv {

using Lock = std::lock_guard<std::recursive_mutex>;

// Reuses the hash whose column list (order included) and case choice match, or else builds one
// over every row in table order, whatever the filter, so that later posts and deletes only need
// Remove and Add.
memtable::LocateKeys& MemTable::KeysFor(const std::vector<int>& cols, bool fold) {
  for (auto& k : keys_)
    if (k->Cols() == cols && k->Folds() == fold) return *k;
  keys_.push_back(std::make_unique<memtable::LocateKeys>(cols, fold));
  keys_.back()->Build(data_, natural_);
  return *keys_.back();
}

// Called before a row's cells are replaced or dropped, so each hash removes the entry under the
// old values; NoteKeys then adds it under the new ones.
void MemTable::ForgetKeys(RowId id) {
  for (auto& k : keys_) k->Remove(data_, id);
}

void MemTable::NoteKeys(RowId id) {
  for (auto& k : keys_) k->Add(data_, id);
}

bool MemTable::Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options) {
  Lock lock(mutex_);
  RequireMovable();
  const std::vector<int> cols = data_.ColumnList(fields, name_);
  if (cols.empty() || cols.size() != values.size())
    Fail("для поиска по полям \"" + std::string(fields) + "\" дано значений: " + std::to_string(values.size()));
  if (view_.empty()) return false;

  memtable::LocateKeys& keys = KeysFor(cols, options.caseInsensitive);
  const std::vector<memtable::KeyPart> search = keys.SearchParts(data_, values, name_);
  size_t found = view_.size();
  // A partial search walks the visible rows in order and stops at the first that matches, so it
  // costs up to the whole view.
  if (options.partialKey) {
    for (size_t i = 0; i < view_.size() && found == view_.size(); ++i)
      if (memtable::LocateKeys::Matches(keys.RowParts(data_, view_[i]), search, true)) found = i;
  } else if (const auto* ids = keys.Find(memtable::LocateKeys::Joined(search))) {
    // The hash holds rows of the whole table, so rows the filter hides (view position kNoRow) are
    // skipped, and the smallest view position wins. For example, matches at view places 7 and 3
    // put the cursor on 3.
    EnsureViewPositions();
    for (RowId id : *ids)
      if (view_pos_[id] != kNoRow) found = std::min<size_t>(found, view_pos_[id]);
  }
  if (found == view_.size()) return false;
  cur_ = found;
  bof_ = eof_ = false;
  return true;
}

std::vector<std::vector<Value>> MemTable::RowsWhere(std::string_view fields, const std::vector<Value>& values,
                                                    std::string_view columns, bool caseInsensitive) {
  Lock lock(mutex_);
  RequireActive();
  const std::vector<int> cols = data_.ColumnList(fields, name_);
  const std::vector<int> wanted = data_.ColumnList(columns, name_);
  if (cols.empty() || cols.size() != values.size())
    Fail("для поиска по полям \"" + std::string(fields) + "\" дано значений: " + std::to_string(values.size()));

  memtable::LocateKeys& keys = KeysFor(cols, caseInsensitive);
  const auto* found = keys.Find(memtable::LocateKeys::Joined(keys.SearchParts(data_, values, name_)));
  std::vector<std::vector<Value>> rows;
  if (!found) return rows;
  EnsureNaturalPositions();
  std::vector<RowId> ids = *found;
  // The hash's list has no set order; sorting by place in natural_ returns the rows in table
  // order.
  std::sort(ids.begin(), ids.end(), [this](RowId a, RowId b) { return natural_pos_[a] < natural_pos_[b]; });
  rows.reserve(ids.size());
  for (RowId id : ids) {
    std::vector<Value>& row = rows.emplace_back();
    row.reserve(wanted.size());
    for (int col : wanted) row.push_back(data_.Cell(id, col).ToValue());
  }
  return rows;
}

}  // namespace tv
