/*
 * Looks up the stored row that a workbook row names by identity, and describes how a workbook
 * row's values differ from it for the board.
 */
#include "worker/exchange/first_load_stored.h"

namespace tv::worker {

const StoredRow* StoredRows::Find(const std::string& identity, const std::string& what) const {
  const auto it = rows_.find(identity);
  if (it == rows_.end()) return nullptr;
  // Two or more rows under one identity are refused rather than choosing one, with the count named
  // in the message.
  if (it->second.size() > 1)
    throw std::invalid_argument(what + " в базе " + std::to_string(it->second.size()) +
                                ": какую из них исправляет строка, не определить, строка не загружена");
  // Points into the vector held for this identity, so it stays valid only until another Add under
  // that identity.
  return &it->second.front();
}

std::string ChangedValues(const StoredRow& stored, const std::vector<std::string>& values,
                          const std::vector<std::string>& names, const std::vector<std::string>& written) {
  // Every entry of `among` is true and `which` is true, so no value is left out.
  return ChangedValues(stored, values, names, written, std::vector<bool>(values.size(), true), true);
}

std::string ChangedValues(const StoredRow& stored, const std::vector<std::string>& values,
                          const std::vector<std::string>& names, const std::vector<std::string>& written,
                          const std::vector<bool>& among, bool which) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    // Values are compared in their normalised form but shown as stored and as written. A stored
    // "1" against a new "0,5" gives "коэффициент: было 1, стало 0,5". .at throws std::out_of_range
    // when stored, names or written is shorter than values.
    if (stored.values.at(i) == values[i] || among.at(i) != which) continue;
    if (!out.empty()) out += "; ";
    out += names.at(i) + ": было \"" + stored.shown.at(i) + "\", стало \"" + written.at(i) + "\"";
  }
  return out;
}

}  // namespace tv::worker
