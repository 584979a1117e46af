#pragma once
// A month closing and the first load that makes a month change the structure of both databases (new
// tables, their indexes, the closed month's guard). The engine killed within the commit of a CREATE
// TABLE can leave stray rows behind in its own page and format lists, and the next table given the same
// relation id is broken; only a rebuild of the database from a backup clears them. So each run first
// takes a copy of both databases, kept beside them until the next run, and the next start checks the
// engine's lists and rebuilds a damaged database, putting the copy back only when the rebuild fails.
// A local database's copy is a copy of its pages, taken under the engine's backup lock (several times
// cheaper than a backup); through a server it is the engine's backup, written on the server.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/connections.h"
#include "platform/sql/safe_restore.h"

namespace tv::worker {

// Where the copy of a database (a database string) is taken to: beside its file, as its server sees it.
std::string StructureCopyPath(const std::string& database);

// Every copy a local database (a database string) may have beside it: its page copy, one cut off, and a
// backup left by a closing through a server. The next copy replaces them all.
std::vector<std::string> StructureCopyFiles(const std::string& database);

// The copy the last structure change took of a database (a database string), to be put back.
struct StructureCopy {
  std::string path;
  sql::CopyKind kind;
};
StructureCopy CurrentStructureCopy(const std::string& database);

// Both databases copied before a structure change, after what a copy cut off left was cleared. Throws
// (the change must not start) on failure, with no partial copy left and the backup lock ended when the
// engine can end it.
void TakeStructureCopies(data::Connections& db);

// Clears what a copy cut off (the program killed, a full disk) left beside the local databases: a partial
// copy, and the backup lock under which the writes go to a difference file. The operator's words for a
// lock that could not be ended, or nothing.
std::optional<std::string> EndCutOffCopies(data::Connections& db);

// The two jobs that change the structure: a month closing, and the first load that makes a month.
enum class StructureJob { Closing, FirstLoad };

// Notes beside each local database that its month's copy was taken by a structure change found cut off
// (its leftovers are there), and which job that was, before those leftovers go: once they are dropped
// nothing else tells a later start that this copy, and not an older one, is the one to put back, nor whose
// it is. The note goes when a repair has ended or no damage is found, and with the copies when the next
// change takes its own.
void NoteStructureCopiesCurrent(data::Connections& db, StructureJob job);
void DropStructureCopyNotes(data::Connections& db);

// Whether either database holds what a crash within a structure change leaves, or a repair of it was cut
// off (its new file is still beside a local database).
bool StructureDamaged(data::Connections& db);

// A database (a database string) rebuilt from a backup of itself, and a database given back its copy
// taken before the last structure change. Both can be cut off at any instant (see RestoreInPlaceOf);
// notes_folder keeps the note of a restore under way through a server. Nobody may be attached. Throw on
// failure, the database as it was.
void RebuildDatabase(const std::string& database, const std::filesystem::path& notes_folder);
void PutStructureCopyBack(const std::string& database, const std::filesystem::path& notes_folder);

// Rebuilds each damaged database from a backup of itself; when that fails and cut_off names the job whose
// leftovers this start found (the copy was taken by the run that was cut off) or a note says so of that
// database, puts that copy back instead, naming the job. Closes the program's attachments first; a
// database others still use cannot be rebuilt and is told so. The operator's note, or nothing when neither
// database was damaged. both: rebuild both whatever the engine's lists say (leftovers that cannot be
// dropped are damage the lists do not show).
std::optional<std::string> RepairStructureDamage(data::Connections& db, std::optional<StructureJob> cut_off,
                                                 const std::filesystem::path& notes_folder, bool both = false);

// The refusal of a structure change while a database is damaged: the run would break the next table.
inline constexpr const char* kStructureDamaged =
    "База данных повреждена прерванным закрытием месяца или загрузкой: закройте программу на всех рабочих "
    "местах и войдите снова, программа восстановит базу при входе";

}  // namespace tv::worker
