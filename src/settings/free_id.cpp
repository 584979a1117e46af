/*
 * Finds the smallest free id and inserts under it, trying again when another workstation took the
 * same id first.
 */
#include "settings/free_id.h"

#include <unordered_set>

#include "platform/sql/db_error.h"

namespace tv::settings {
namespace {

// Firebird: a duplicate in a unique index, and a unique or primary key violated.
constexpr long kDuplicateCodes[] = {335544349L, 335544665L};
constexpr int kAttempts = 5;

}  // namespace

// Ids compare as decimal text: {"1","2","4"} gives 3, an empty list gives 1, and "01" leaves 1
// free.
int SmallestFreeId(const std::vector<std::string>& ids) {
  const std::unordered_set<std::string> taken(ids.begin(), ids.end());
  int j = 1;
  while (taken.count(std::to_string(j)) != 0) ++j;
  return j;
}

// Any exception that is not a DbError counts as not taken.
bool IsTakenKey(const std::exception& e) {
  const auto* db = dynamic_cast<const sql::DbError*>(&e);
  if (!db) return false;
  for (long code : kDuplicateCodes)
    if (db->Code() == code) return true;
  return false;
}

int InsertWithFreeId(data::Connections& db, const std::string& table,
                     const std::function<void(sql::Query& q, int id)>& insert) {
  for (int attempt = 1;; ++attempt) {
    try {
      sql::Transaction t(db.DataConnection);
      std::vector<std::string> ids;
      for (const auto& row : db.PassTable.Select({"select ID from " + table, {}}).rows)
        ids.push_back(row[0].AsText());
      const int id = SmallestFreeId(ids);
      insert(db.PassTable, id);
      t.Commit();
      return id;
    } catch (const sql::DbError& e) {
      // A duplicate before the fifth attempt starts over and reads the ids again; any other error,
      // or the fifth duplicate, is rethrown.
      if (!IsTakenKey(e) || attempt == kAttempts) throw;
    }
  }
}

}  // namespace tv::settings
