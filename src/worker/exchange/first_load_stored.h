#pragma once
// The rows of the open month that a workbook's row may name again, read in the load's transaction: a row
// names a stored one by its identity (the account and the fields that make it the same payment, balance,
// service or meter) and brings values for it. The same values are a row loaded before; other values a
// correction, applied in place of the stored row where the stored row may take one, otherwise refused;
// either way the board is told the old and the new values. Identities the same load writes are not added:
// a workbook may rightly hold two rows alike, as an account may hold two of the same meters.

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tv::worker {

struct StoredRow {
  std::vector<std::string> keys;    // what the correction's update finds the row by, in its where clause
  std::vector<std::string> values;  // normalised as the workbook's row is, to compare
  std::vector<std::string> shown;   // the values as stored, for the board
  // Why the stored row takes no correction (written by the card or another load); empty when it may.
  std::string refusal = {};
};

// A row whose values are those stored: left out as loaded before, with the reason for the board.
class RowStoredBefore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A row refused because a value it gives differs from what the month holds (a payment that may correct
// another, a service given again at another tariff): named with both values, never told as loaded before.
class RowChanged : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class StoredRows {
 public:
  void Add(const std::string& identity, StoredRow row) { rows_[identity].push_back(std::move(row)); }
  // The one row stored under the identity; nothing when none. Throws std::invalid_argument naming
  // `what` when several are stored: which of them the row corrects cannot be told.
  const StoredRow* Find(const std::string& identity, const std::string& what) const;

 private:
  std::unordered_map<std::string, std::vector<StoredRow>> rows_;
};

// What changed, for the board: "коэффициент: было 1, стало 0,5; прибор: было , стало 1". names and the
// new values (as the workbook writes them) are indexed as the stored row's values.
std::string ChangedValues(const StoredRow& stored, const std::vector<std::string>& values,
                          const std::vector<std::string>& names, const std::vector<std::string>& written);
// The same of the values whose `among` is `which` alone (a meter's readings, or its other fields).
std::string ChangedValues(const StoredRow& stored, const std::vector<std::string>& values,
                          const std::vector<std::string>& names, const std::vector<std::string>& written,
                          const std::vector<bool>& among, bool which);

}  // namespace tv::worker
