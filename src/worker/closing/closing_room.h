#pragma once
// The room the closing and the re-indexing need on the disk of the databases. A closing that runs the disk
// full while it copies rows can leave tables the engine can neither read nor drop, and a re-indexing cut
// short by it has done nothing: both are refused beforehand when the room is not there.

#include <cstdint>
#include <optional>
#include <string>

#include "data/connections.h"
#include "worker/month/database_room.h"

namespace tv::worker {

// The bytes the closing needs beside the files: the copies of both and the new month's tables, taken as
// twice an average month's share of the main file.
std::uintmax_t ClosingRoomNeeded(const DatabaseRoom& main, const DatabaseRoom& message, std::uintmax_t month_share);

// The operator's refusal when the disk of the databases lacks the room; nothing when it has it or the
// databases are behind a server.
std::optional<std::string> ClosingRoomShortfall(data::Connections& db);

// The same for the re-indexing of the open month, which writes every account's rows again in one
// transaction: their old versions stay until it ends, so it needs about a month's share again.
std::optional<std::string> ReindexRoomShortfall(data::Connections& db);

}  // namespace tv::worker
