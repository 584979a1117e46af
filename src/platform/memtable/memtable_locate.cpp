// Locate on an in-memory table. Exact searches use a hash of keys per field set and letter-case choice,
// made on first use and kept current as rows are posted and deleted; partial searches walk the rows.

#include <algorithm>

#include "platform/memtable/memtable.h"

namespace tv {

using Lock = std::lock_guard<std::recursive_mutex>;

memtable::LocateKeys& MemTable::KeysFor(const std::vector<int>& cols, bool fold) {
  for (auto& k : keys_)
    if (k->Cols() == cols && k->Folds() == fold) return *k;
  keys_.push_back(std::make_unique<memtable::LocateKeys>(cols, fold));
  keys_.back()->Build(data_, natural_);
  return *keys_.back();
}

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
  if (options.partialKey) {
    for (size_t i = 0; i < view_.size() && found == view_.size(); ++i)
      if (memtable::LocateKeys::Matches(keys.RowParts(data_, view_[i]), search, true)) found = i;
  } else if (const auto* ids = keys.Find(memtable::LocateKeys::Joined(search))) {
    EnsureViewPositions();
    for (RowId id : *ids)
      if (view_pos_[id] != kNoRow) found = std::min<size_t>(found, view_pos_[id]);
  }
  if (found == view_.size()) return false;
  cur_ = found;
  bof_ = eof_ = false;
  return true;
}

}  // namespace tv
