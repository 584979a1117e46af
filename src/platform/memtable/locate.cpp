/*
 * Turns the key columns' values into tagged parts, one per column, both for search values and for
 * stored rows, and joins them into one string that keys a hash from key to row ids. Build fills
 * the hash, and Add and Remove keep it current. Find looks up an exact key, while Matches compares
 * parts one by one and can match texts by prefix. Remove recomputes the key from the row's current
 * cells, so it must run before those cells change, and Add after.
 */
#include "platform/memtable/locate.h"

#include <algorithm>
#include <cstring>

#include "platform/memtable/case_fold.h"
#include "platform/memtable/memtable_error.h"

namespace tv::memtable {

namespace {

KeyPart NumberPart(std::optional<double> x) {
  if (!x) return {};
  // The value's raw bytes are the key, so equal numbers must share one bit pattern.
  double v = *x == 0 ? 0.0 : *x;  // -0 and 0 are one key
  KeyPart p{'D', std::string(sizeof v, '\0')};
  std::memcpy(p.bytes.data(), &v, sizeof v);
  return p;
}

// Every non-Text type is read as a number.
bool NumericColumn(const TableData& data, int col) {
  return data.Columns()[static_cast<size_t>(col)].type != FieldType::Text;
}

}  // namespace

std::vector<KeyPart> LocateKeys::SearchParts(const TableData& data, const std::vector<Value>& values,
                                             const std::string& table) const {
  std::vector<KeyPart> parts;
  parts.reserve(cols_.size());
  // values must hold at least one entry per key column.
  for (size_t i = 0; i < cols_.size(); ++i) {
    const Value& v = values[i];
    const int col = cols_[i];
    if (!NumericColumn(data, col)) {
      const std::string text = v.AsText();
      parts.push_back({'T', fold_ ? FoldCase(text) : text});
      continue;
    }
    // A null or blank search value yields an 'N' part, which finds rows whose number cell is null.
    if (v.IsNull() || (v.IsText() && v.Text().find_first_not_of(" \t") == std::string::npos)) {
      parts.push_back({});
      continue;
    }
    const std::optional<double> x = v.AsNumber();
    if (!x)
      throw MemTableError("Таблица " + table + ": значение \"" + v.AsText() + "\" не число, а поле " +
                          data.Columns()[static_cast<size_t>(col)].name + " числовое");
    parts.push_back(NumberPart(x));
  }
  return parts;
}

std::vector<KeyPart> LocateKeys::RowParts(const TableData& data, RowId id) const {
  std::vector<KeyPart> parts;
  parts.reserve(cols_.size());
  for (int col : cols_) {
    if (NumericColumn(data, col)) parts.push_back(NumberPart(data.NumberOf(id, col)));
    else parts.push_back({'T', std::string(data.TextOf(id, col, fold_))});
  }
  return parts;
}

bool LocateKeys::Matches(const std::vector<KeyPart>& row, const std::vector<KeyPart>& search, bool partial) {
  for (size_t i = 0; i < row.size(); ++i) {
    // A tag mismatch such as 'N' against 'D' fails before any bytes are compared.
    if (row[i].tag != search[i].tag) return false;
    const bool same = partial && row[i].tag == 'T' ? row[i].bytes.starts_with(search[i].bytes)
                                                   : row[i].bytes == search[i].bytes;
    if (!same) return false;
  }
  return true;
}

// Each part carries a four-byte length, so "ab"+"c" and "a"+"bc" give different keys.
std::string LocateKeys::Joined(const std::vector<KeyPart>& parts) {
  std::string key;
  for (const KeyPart& p : parts) {
    const auto len = static_cast<std::uint32_t>(p.bytes.size());
    key += p.tag;
    key.append(reinterpret_cast<const char*>(&len), sizeof len);
    key += p.bytes;
  }
  return key;
}

void LocateKeys::Build(const TableData& data, const std::vector<RowId>& rows) {
  rows_.clear();
  rows_.reserve(rows.size());
  for (RowId id : rows) Add(data, id);
}

void LocateKeys::Add(const TableData& data, RowId id) { rows_[Joined(RowParts(data, id))].push_back(id); }

void LocateKeys::Remove(const TableData& data, RowId id) {
  auto it = rows_.find(Joined(RowParts(data, id)));
  if (it == rows_.end()) return;
  auto& ids = it->second;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  // An empty list is dropped, so Find returns null rather than an empty list.
  if (ids.empty()) rows_.erase(it);
}

const std::vector<RowId>* LocateKeys::Find(const std::string& key) const {
  auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

}  // namespace tv::memtable
