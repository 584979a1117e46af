#pragma once
// The files the program keeps beside a database file: the month's copies, the restore's new file, the
// backup lock's difference file, the rebuild's backup; and the note of a restore under way kept in the
// workstation's folder. Each is read back by a later start or closing, so nothing else may take its name.

#include <string>
#include <vector>

namespace tv::sql {

// Beside a local database: the copy of its pages taken under the backup lock.
inline constexpr const char* kPageCopySuffix = ".month.nbk";
// Beside a server's database: the engine's backup.
inline constexpr const char* kBackupCopySuffix = ".month.fbk";
// The database restored into a new file, renamed over the old one when complete.
inline constexpr const char* kRestoringSuffix = ".restoring";
// The engine's difference file while the backup lock is held.
inline constexpr const char* kDeltaSuffix = ".delta";
// A backup of a damaged database, kept while it is rebuilt.
inline constexpr const char* kRebuildSuffix = ".rebuild.fbk";
// The note that the month's copy beside the database was taken by a structure change cut off, and so is the
// one to put back should the database prove damaged; it names the copy.
inline constexpr const char* kCopyCurrentSuffix = ".month.current";
// The note of a restore under way: "restoring-" + the database string + ".txt".
inline constexpr const char* kRestoreNotePrefix = "restoring-";
inline constexpr const char* kRestoreNoteExtension = ".txt";

// Every file of the list above beside the database file `path`, the partial page copy among them.
std::vector<std::string> DatabaseCompanions(const std::string& path);

}  // namespace tv::sql
