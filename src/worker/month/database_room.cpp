/*
 * Measures the disk room a database change needs before it starts. RoomOf finds a database's file
 * and the total size of its structure copies. CopiesRoomNeeded and MonthShare derive the bytes
 * needed, and RoomShortfall compares them with the free space of the file's folder.
 * DatabaseDiskFull reads a failed write as a full disk. A file that cannot be measured counts as 0
 * bytes.
 */
#include "worker/month/database_room.h"

#include <algorithm>
#include <system_error>

#include "platform/os/full_disk.h"
#include "platform/sql/db_error.h"
#include "platform/sql/database_string.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {

namespace {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

std::uintmax_t SizeOr0(const std::filesystem::path& file) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(file, missing);
  return missing ? 0 : size;
}

// Rounds up: 0 bytes gives "0", 1 byte gives "1", and 1048577 bytes gives "2".
std::string Megabytes(std::uintmax_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte); }

}  // namespace

DatabaseRoom RoomOf(const std::string& database) {
  std::uintmax_t copies = 0;
  // Sums every copy file; a missing one adds 0.
  for (const std::string& copy : StructureCopyFiles(database)) copies += SizeOr0(copy);
  return {sql::DatabaseString::Parse(database).path, copies};
}

std::uintmax_t CopiesRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message) {
  std::uintmax_t needed = 0;
  for (const DatabaseRoom* room : {&main, &message}) {
    const std::uintmax_t size = SizeOr0(room->file);
    // Only growth beyond the existing copies counts. A 300 MB file beside 200 MB of copies needs
    // 100 MB, while a file no bigger than its copies needs nothing.
    needed += size > room->copy_size ? size - room->copy_size : 0;
  }
  return needed;
}

std::uintmax_t MonthShare(data::Connections& db) {
  const ResultSet months = db.PassTable.Select({"select count(*) from period", {}});
  // A count of 0, or no number at all, becomes 1, so the division never fails. A 120 MB file over
  // 12 periods gives 10 MB.
  const auto count = static_cast<std::uintmax_t>(std::max(1.0, months.rows.at(0).at(0).AsNumber().value_or(1)));
  return SizeOr0(RoomOf(db.DataConnection.Database()).file) / count;
}

std::optional<std::string> RoomShortfall(data::Connections& db, std::uintmax_t needed, std::string_view purpose,
                                         std::string_view retry) {
  // For a database that is not embedded, nothing is measured and no refusal is given.
  if (!sql::DatabaseString::Parse(db.DataConnection.Database()).Embedded()) return std::nullopt;
  std::error_code unknown;
  const std::filesystem::path folder = RoomOf(db.DataConnection.Database()).file.parent_path();
  // A bare file name with no folder measures the current folder. A failure to read the space gives
  // no refusal.
  const std::filesystem::space_info space = std::filesystem::space(folder.empty() ? "." : folder, unknown);
  if (unknown || space.available >= needed) return std::nullopt;
  return os::FullDiskWords(folder.string()) + ": " + std::string(purpose) + " нужно около " + Megabytes(needed) +
         " МБ, свободно " + Megabytes(space.available) + " МБ. Освободите место и повторите " + std::string(retry);
}

std::optional<std::string> DatabaseDiskFull(data::Connections& db, const std::exception& failure) {
  const auto* refused = dynamic_cast<const sql::DbError*>(&failure);
  // A refusal of the engine's own (a key, a width) is none, whatever room the disk has.
  if (!os::FullDiskFolder(failure.what()) && (refused == nullptr || refused->OsError() == 0)) return std::nullopt;
  // For a server database, only the folder named in the failure's text is returned, which may be
  // nothing.
  if (!sql::DatabaseString::Parse(db.DataConnection.Database()).Embedded()) return os::FullDiskFolder(failure.what());
  return os::FullDiskOfWrite(failure.what(), RoomOf(db.DataConnection.Database()).file.parent_path());
}

}  // namespace tv::worker
