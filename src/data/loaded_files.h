#pragma once
// The files of payments already loaded, kept in the database by the digest of their bytes (table
// loaded_files), so that a file given twice is refused instead of posting its payments again. The row is
// written in the transaction that posts the file: either both are there or neither.

#include <optional>
#include <string>
#include <string_view>

#include "platform/sql/query.h"

namespace tv::data {

struct LoadedFile {
  std::string digest;  // SHA-256 of the file's bytes, 64 hex digits
  std::string kind;    // which load: "bank", ...
  std::string name;    // the file's name when it was loaded
  std::string dat;     // "dd.mm.yyyy hh:mm:ss"
  std::string oper;
  int rows = 0;  // payments posted from it
};

std::string FileDigest(std::string_view bytes);

// A database made before the table existed gets it here (committed at once, on its own).
void EnsureLoadedFilesTable(sql::Query& q);

// The earlier load of the same bytes, if there was one.
std::optional<LoadedFile> FindLoadedFile(sql::Query& q, const std::string& digest);
sql::Statement LoadedFileInsert(const LoadedFile& file);

// "Файл уже загружен 05.12.2026 10:15:00 (Смирнова Е.В.), оплат: 12"
std::string AlreadyLoadedText(const LoadedFile& file);

}  // namespace tv::data
