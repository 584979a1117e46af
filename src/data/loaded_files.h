#pragma once
// The files of payments already loaded, kept in the database by a digest (table loaded_files), so that a
// file given twice is refused instead of posting its payments again. A money file is kept by the digest of
// its records as read, so a rewrite of the same payments (other line ends, a re-saved workbook) is the same
// file; rows written before that keep the digest of the file's bytes, which is looked up too. The row is
// written in the transaction that posts the file: either both are there or neither.

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <initializer_list>

#include "platform/sql/query.h"

namespace tv::data {

struct LoadedFile {
  std::string digest;  // SHA-256 of the file's records (of its bytes for older rows), 64 hex digits
  std::string kind;    // which load: "bank", ...
  std::string name;    // the file's name when it was loaded
  std::string dat;     // "dd.mm.yyyy hh:mm:ss"
  std::string oper;
  int rows = 0;  // payments posted from it
  // Not stored: the digest of the file's bytes, looked up as rows written before records were digested keep it.
  std::string bytes_digest = {};
};

std::string FileDigest(std::string_view bytes);

// The digest of a file's records as read: each record one line of its fields normalised (account number
// folded to lower case, amount in kopecks, date dd.mm.yyyy), in any order, under the load's kind.
std::string RecordsDigest(std::string_view kind, std::vector<std::string> records);
// One record's line: its fields joined by a separator no field holds.
std::string RecordLine(std::initializer_list<std::string_view> fields);
// An amount as whole kopecks ("39075"), the same for 390.75 read from text or from a number cell.
std::string KopecksText(double amount);

// A database made before the table existed gets it here (committed at once, on its own).
void EnsureLoadedFilesTable(sql::Query& q);

// The earlier load of the same bytes, if there was one.
std::optional<LoadedFile> FindLoadedFile(sql::Query& q, const std::string& digest);
sql::Statement LoadedFileInsert(const LoadedFile& file);

// True when the file's rows_n counts the rows it posted; a first-load workbook's counts its rows.
bool CountsPostedRows(const LoadedFile& file);

// "Файл уже загружен 05.12.2026 10:15:00 (Смирнова Е.В.), оплат: 12" (показаний, строк by the kind)
std::string AlreadyLoadedText(const LoadedFile& file);

}  // namespace tv::data
