#pragma once
// A copy of a local database's pages, taken under the engine's backup lock (see backup_lock.h): the file
// is copied as it lies, with no row decoded, several times faster than a backup. It is put beside the
// database whole or not at all: written under a name of its own, its room taken on the disk before the
// lock is, given to its owner and the operators' group, put on the disk and renamed into place when
// complete, so that a file under the copy's name is always a complete copy. A copy that fails removes
// what it wrote first, giving the room back, and then ends the lock. A disk too full for the copy refuses
// it before the lock is taken, so a full disk never leaves the lock half taken.

#include <string>

#include "platform/sql/connection.h"

namespace tv::sql {

// Where a copy to copy_path is written until it is complete; what a copy cut off leaves.
std::string PartialCopyPath(const std::string& copy_path);

// The pages of database (a local database string) copied to copy_path, replacing what was there. Throws
// (DbError, std::filesystem::filesystem_error) with nothing left at the partial path and copy_path as it
// was; a full disk is named in the system's words with the file.
void TakePageCopy(const std::string& database, const Credentials& credentials, const std::string& copy_path);

}  // namespace tv::sql
