#pragma once
// The file a backup of a local database is written to holds every account's personal data. The engine
// writes it with the process's umask and keeps the mode of a file that is already there, so the file is
// made (or its mode set) first: readable by its owner and the operators' group only, whom a login on
// another account of the computer needs to put the copy back.

#include <string>

namespace tv::sql {

// Makes backup_path an owner-and-group file before the engine writes it. Throws DbError when it cannot.
void PrepareLocalBackupFile(const std::string& backup_path);

}  // namespace tv::sql
