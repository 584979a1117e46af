#include "worker/closing/closing_room.h"

#include <algorithm>
#include <system_error>

#include "platform/os/full_disk.h"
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

DatabaseRoom RoomOf(const std::string& database) {
  const std::filesystem::path file = sql::DatabaseString::Parse(database).path;
  return {file, SizeOr0(StructureCopyPath(database))};
}

std::string Megabytes(std::uintmax_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte); }

}  // namespace

std::uintmax_t ClosingRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message, int months) {
  std::uintmax_t needed = 0;
  for (const DatabaseRoom* room : {&main, &message}) {
    const std::uintmax_t size = SizeOr0(room->file);
    needed += size > room->copy_size ? size - room->copy_size : 0;
  }
  return needed + 2 * SizeOr0(main.file) / static_cast<std::uintmax_t>(std::max(1, months));
}

std::optional<std::string> ClosingRoomShortfall(data::Connections& db) {
  if (!sql::DatabaseString::Parse(db.DataConnection.Database()).Embedded()) return std::nullopt;
  const DatabaseRoom main = RoomOf(db.DataConnection.Database()), message = RoomOf(db.SMSCON.Database());
  const ResultSet months = db.PassTable.Select({"select count(*) from period", {}});
  const std::uintmax_t needed =
      ClosingRoomNeeded(main, message, static_cast<int>(months.rows.at(0).at(0).AsNumber().value_or(1)));
  std::error_code unknown;
  const std::filesystem::path folder = main.file.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder.empty() ? "." : folder, unknown);
  if (unknown || space.available >= needed) return std::nullopt;
  return os::FullDiskWords(folder.string()) + ": для копий баз и таблиц нового месяца нужно около " +
         Megabytes(needed) + " МБ, свободно " + Megabytes(space.available) +
         " МБ. Освободите место и повторите закрытие";
}

}  // namespace tv::worker
