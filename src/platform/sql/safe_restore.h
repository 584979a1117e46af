#pragma once
// A database put back from a complete copy so that a process cut off at any instant of it leaves a
// database the next start can use. With the embedded engine the backup is restored into a new file
// beside the database, which takes the database's place in one rename once it is complete. Through a
// server the file cannot be renamed from here: the restore goes over the live file, and a note in the
// workstation's folder names the backup until the restore has ended, so that the next start of this
// workstation restores again from that complete backup before it attaches. Several workstations: a restore
// runs only with nobody else attached, so the first to repair does it and the others are refused (told) or,
// at their start, wait while it runs and then find the database sound and put nothing back.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sql/connection.h"

namespace tv::sql {

// What a copy holds: the engine's backup (rows, read back into a new file), or a local database's pages
// (see CopyDatabasePages).
enum class CopyKind { Backup, Pages };

// backup_path put in the place of database (a database string). Nobody may be attached: refused
// (DbError) when another attachment is there. notes_folder: where the note of a restore under way is
// kept. Throws DbError or std::filesystem::filesystem_error; the database stays as it was before, or
// (through a server) its note stays for the next start. A copy of pages is of a local database only.
void RestoreInPlaceOf(const std::string& database, const Credentials& credentials, const std::string& backup_path,
                      const std::filesystem::path& notes_folder, CopyKind kind = CopyKind::Backup);

// Whether a restore of database left its note in notes_folder: one cut off part-way.
bool RestoreInterrupted(const std::string& database, const std::filesystem::path& notes_folder);

// Restores again what a restore cut off part-way left its note for; the operator's words for it, or
// nothing when there was none. A database that opens, is online and validates needs no copy (another
// workstation restored it, or the restore was cut off before it began): the note goes, nothing is put over
// the database, and the words say so. While another workstation's restore holds the database, waits for
// its end. Throws as RestoreInPlaceOf, the note staying.
std::optional<std::string> FinishInterruptedRestore(const std::string& database, const Credentials& credentials,
                                                    const std::filesystem::path& notes_folder);

}  // namespace tv::sql
