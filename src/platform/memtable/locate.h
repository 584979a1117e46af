#pragma once
// Locate: finding a row by the values of one or several fields. A key is made of each field's value in
// the field's own type: text (folded when letter case is ignored, null reading as empty text) or
// number (read from the value given). Exact searches go through a hash of the keys, kept up to date as
// rows change, so finding an account by id costs microseconds, not a scan.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/memtable/table_data.h"

namespace tv::memtable {

// One field of a key: a tag ('T' text, 'D' number, 'N' no value) and the bytes that compare.
struct KeyPart {
  char tag = 'N';
  std::string bytes;
};

class LocateKeys {
 public:
  LocateKeys(std::vector<int> cols, bool fold) : cols_(std::move(cols)), fold_(fold) {}

  const std::vector<int>& Cols() const { return cols_; }
  bool Folds() const { return fold_; }

  // The search values in key form; throws MemTableError for a value a numeric field cannot take.
  std::vector<KeyPart> SearchParts(const TableData& data, const std::vector<Value>& values,
                                   const std::string& table) const;
  std::vector<KeyPart> RowParts(const TableData& data, RowId id) const;
  // Whether a row's parts match the search parts; texts by their beginning when partial.
  static bool Matches(const std::vector<KeyPart>& row, const std::vector<KeyPart>& search, bool partial);
  static std::string Joined(const std::vector<KeyPart>& parts);

  void Build(const TableData& data, const std::vector<RowId>& rows);
  void Add(const TableData& data, RowId id);
  void Remove(const TableData& data, RowId id);
  // Rows whose key equals the search key, in no particular order.
  const std::vector<RowId>* Find(const std::string& key) const;

 private:
  std::vector<int> cols_;
  bool fold_;
  std::unordered_map<std::string, std::vector<RowId>> rows_;
};

}  // namespace tv::memtable
