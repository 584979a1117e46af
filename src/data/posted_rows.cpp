/*
 * Keeps one record per posted file row in posted_rows. RowDigests turns each row's fields into a
 * digest, FindPostedRows returns the digests already recorded together with the file they came
 * from, and PostedRowInsert builds the statement that records a new row against its loaded_files
 * entry. EnsurePostedRowsTable has to run before the others on a database that lacks the table.
 * PostedBeforeText words the message for a row found earlier.
 */
#include "data/posted_rows.h"

#include <algorithm>
#include <map>

#include "platform/text/text.h"

namespace tv::data {
namespace {

// Digests looked up per statement: far below the engine's limit on an IN list.
constexpr size_t kLookupBatch = 200;

}  // namespace

// Counting each key as it comes makes repeats distinct: keys A, B, A hash RecordLine of (kind, A,
// 1), (kind, B, 1) and (kind, A, 2), so the second A is a row of its own.
std::vector<std::string> RowDigests(std::string_view kind, const std::vector<std::string>& keys) {
  std::map<std::string, int> seen;
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (const std::string& key : keys) {
    const int occurrence = ++seen[key];
    out.push_back(FileDigest(RecordLine({kind, key, std::to_string(occurrence)})));
  }
  return out;
}

void EnsurePostedRowsTable(sql::Query& q) {
  const ResultSet n =
      q.Select({"select count(*) from rdb$relations where rdb$relation_name = 'POSTED_ROWS'", {}});
  // The table and its index are made only when the system catalogue has no POSTED_ROWS; a count
  // with no number reads as 0.
  if (n.rows.at(0).at(0).AsNumber().value_or(0) > 0) return;
  q.Execute({"CREATE TABLE posted_rows (digest VARCHAR(64) NOT NULL PRIMARY KEY, file_digest VARCHAR(64), "
             "name VARCHAR(250), dat VARCHAR(20), oper VARCHAR(50))",
             {}});
  q.Execute({"CREATE INDEX IX_POSTED_ROWS_FILE ON posted_rows (file_digest)", {}});
}

std::unordered_map<std::string, PostedRow> FindPostedRows(sql::Query& q, const std::vector<std::string>& digests) {
  std::unordered_map<std::string, PostedRow> out;
  // Looks digests up kLookupBatch at a time: 450 digests run as statements of 200, 200 and 50. An
  // empty list runs none, and try_emplace keeps one row per digest.
  for (size_t from = 0; from < digests.size(); from += kLookupBatch) {
    const size_t to = std::min(digests.size(), from + kLookupBatch);
    sql::Statement s{"select digest, file_digest, name, dat, oper from posted_rows where digest in (", {}};
    for (size_t i = from; i < to; ++i) {
      s.text += i == from ? "?" : ", ?";
      s.params.emplace_back(digests[i]);
    }
    s.text += ")";
    for (const auto& r : q.Select(s).rows)
      out.try_emplace(r[0].AsText(), PostedRow{r[1].AsText(), r[2].AsText(), r[3].AsText(), r[4].AsText()});
  }
  return out;
}

bool FileHasPostedRows(sql::Query& q, const std::string& file_digest) {
  return !q.Select({"select first 1 digest from posted_rows where file_digest = ?", {Value(file_digest)}})
              .rows.empty();
}

sql::Statement PostedRowInsert(const std::string& digest, const LoadedFile& f) {
  return {"insert into posted_rows (digest, file_digest, name, dat, oper) values (?, ?, ?, ?, ?)",
          {digest, f.digest, text::Substr(f.name, 0, 250), f.dat, f.oper}};
}

std::string PostedBeforeText(const PostedRow& row, std::string_view what) {
  return std::string(what) + " раньше из файла " + row.name + " " + row.dat + " (" + row.oper + ")";
}

}  // namespace tv::data
