#pragma once
// The room a closing needs on the disk of the databases: the copies it takes first and the new month's
// tables. A closing that runs the disk full while it copies rows can leave tables the engine can neither
// read nor drop, so it is refused beforehand when the room is not there. Only files this computer sees
// are measured: through a server the disk is the server's.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/connections.h"

namespace tv::worker {

struct DatabaseRoom {
  std::filesystem::path file;  // the database file
  std::uintmax_t copy_size = 0;  // its copy taken before the last closing, 0 when there is none
};

// The bytes the closing needs beside the files: each file's copy (no bigger than the file, and it takes
// the old copy's place) and the new month's tables, taken as twice an average month's share of the main
// file (its rows, their indexes and the engine's slack). main first.
std::uintmax_t ClosingRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message, int months);

// The operator's refusal when the disk of the databases lacks the room; nothing when it has it or the
// databases are behind a server.
std::optional<std::string> ClosingRoomShortfall(data::Connections& db);

}  // namespace tv::worker
