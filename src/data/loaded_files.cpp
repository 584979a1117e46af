/*
 * Computes SHA-256 digests of loaded payment files and keeps them in the loaded_files table, so a
 * file given again can be recognised. RecordLine joins one record's fields, RecordsDigest sorts
 * the lines and hashes them under the load's kind, and FileDigest hashes raw bytes.
 * EnsureLoadedFilesTable must run before FindLoadedFile or LoadedFileInsert on a database that may
 * lack the table.
 */
#include "data/loaded_files.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/text/text.h"

namespace tv::data {

std::string FileDigest(std::string_view bytes) {
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  // sodium_bin2hex writes 64 lowercase hex digits and a terminating zero, which the 65-byte buffer
  // holds exactly.
  return hex;
}

std::string RecordsDigest(std::string_view kind, std::vector<std::string> records) {
  // Sorting makes the digest independent of record order: the same payments in another row order
  // give the same digest.
  std::sort(records.begin(), records.end());
  // The kind heads the hashed text, so identical records loaded as a different kind digest
  // differently.
  std::string all = std::string(kind) + '\n';
  for (const std::string& r : records) all += r + '\n';
  return FileDigest(all);
}

std::string RecordLine(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view f : fields) {
    // The 0x1f separator goes only between fields: {"a", "b"} gives "a", 0x1f, "b", with nothing
    // before or after.
    if (!line.empty()) line += '\x1f';
    line += f;
  }
  return line;
}

std::string KopecksText(double amount) {
  if (!std::isfinite(amount)) return "?";
  // Rounds to the nearest kopeck, so 390.75 gives "39075"; a non-finite amount gives "?" instead.
  return std::to_string(std::llround(amount * 100));
}

void EnsureLoadedFilesTable(sql::Query& q) {
  const ResultSet n =
      q.Select({"select count(*) from rdb$relations where rdb$relation_name = 'LOADED_FILES'", {}});
  // count(*) always returns one row; a nonzero count means the table exists and nothing is
  // created.
  if (n.rows.at(0).at(0).AsNumber().value_or(0) > 0) return;
  q.Execute({"CREATE TABLE loaded_files (digest VARCHAR(64) NOT NULL PRIMARY KEY, kind VARCHAR(20), name "
             "VARCHAR(250), dat VARCHAR(20), oper VARCHAR(50), rows_n INTEGER)",
             {}});
}

std::optional<LoadedFile> FindLoadedFile(sql::Query& q, const std::string& digest) {
  const ResultSet rs =
      q.Select({"select digest, kind, name, dat, oper, rows_n from loaded_files where digest = ?", {Value(digest)}});
  if (rs.rows.empty()) return std::nullopt;
  const auto& r = rs.rows[0];
  return LoadedFile{r[0].AsText(), r[1].AsText(), r[2].AsText(), r[3].AsText(), r[4].AsText(),
                    static_cast<int>(r[5].AsNumber().value_or(0))};
}

sql::Statement LoadedFileInsert(const LoadedFile& f) {
  // The name is cut by text::Substr to its column's 250.
  return {"insert into loaded_files (digest, kind, name, dat, oper, rows_n) values (?, ?, ?, ?, ?, ?)",
          {f.digest, f.kind, text::Substr(f.name, 0, 250), f.dat, f.oper, f.rows}};
}

bool CountsPostedRows(const LoadedFile& f) { return !f.kind.starts_with("first_load"); }

std::string AlreadyLoadedText(const LoadedFile& f) {
  // cash_pok counts readings, first_load kinds count rows, and every other kind counts payments.
  const char* counted = f.kind == "cash_pok" ? "показаний" : f.kind.starts_with("first_load") ? "строк" : "оплат";
  return "Файл уже загружен " + f.dat + " (" + f.oper + "), " + counted + ": " + std::to_string(f.rows);
}

}  // namespace tv::data
