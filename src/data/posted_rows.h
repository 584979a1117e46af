#pragma once
// The rows already posted from outside files (payments, readings), kept one by one in the database
// (table posted_rows) beside the file they came with (loaded_files), so that a row given again in
// another file, order or company is left out while the rest of that file posts. A row is known by its
// kind, its fields as read (RecordLine) and how many times the same fields came before it in its file:
// a file that holds one payment twice where an earlier file had it once posts the second.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/loaded_files.h"
#include "platform/sql/query.h"

namespace tv::data {

// The file a row was first posted from.
struct PostedRow {
  std::string file_digest;  // the file's row of loaded_files
  std::string name;         // the file's name then
  std::string dat;          // "dd.mm.yyyy hh:mm:ss"
  std::string oper;
};

// The rows' digests in file order: keys are RecordLine of each row's fields, as read.
std::vector<std::string> RowDigests(std::string_view kind, const std::vector<std::string>& keys);

// A database made before the table existed gets it here (committed at once, on its own).
void EnsurePostedRowsTable(sql::Query& q);

// The rows of `digests` posted before, by digest.
std::unordered_map<std::string, PostedRow> FindPostedRows(sql::Query& q, const std::vector<std::string>& digests);
// True when rows were kept for the file: a file kept before rows were has none.
bool FileHasPostedRows(sql::Query& q, const std::string& file_digest);
sql::Statement PostedRowInsert(const std::string& digest, const LoadedFile& file);

// "внесена раньше из файла bank.txt 05.12.2026 10:15:00 (Смирнова Е.В.)"
std::string PostedBeforeText(const PostedRow& row, std::string_view what);

}  // namespace tv::data
