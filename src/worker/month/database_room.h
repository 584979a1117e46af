#pragma once
// The room a change of the databases needs on their disk, measured before the change starts: a change
// that runs the disk full half way can leave pages the engine can neither read nor drop. Only files this
// computer sees are measured: through a server the disk is the server's.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/connections.h"

namespace tv::worker {

struct DatabaseRoom {
  std::filesystem::path file;  // the database file
  std::uintmax_t copy_size = 0;  // the copies beside it that the next one replaces, 0 when there are none
};

// A database (a database string) and its copy as this computer sees them.
DatabaseRoom RoomOf(const std::string& database);

// The bytes the copies taken before a structure change need beside the files: each copy is no bigger
// than its file and takes the older copies' place.
std::uintmax_t CopiesRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message);

// An average month's share of the main file (its rows, their indexes and the engine's slack): the file
// over the months the database lists.
std::uintmax_t MonthShare(data::Connections& db);

// The operator's refusal when the disk of the databases has less than `needed` bytes free:
// "недостаточно места на диске в папке …: <purpose> нужно около N МБ, свободно M МБ. Освободите место и
// повторите <retry>". Nothing when the room is there, cannot be measured, or the databases are behind a
// server.
std::optional<std::string> RoomShortfall(data::Connections& db, std::uintmax_t needed, std::string_view purpose,
                                         std::string_view retry);

// The folder of a full disk that a failed write of the databases tells of: the one its text names, or,
// for a file the engine could not write (its words need not say why), the folder of the local databases
// when it has next to no room. Nothing when the failure is of another kind.
std::optional<std::string> DatabaseDiskFull(data::Connections& db, const std::exception& failure);

}  // namespace tv::worker
