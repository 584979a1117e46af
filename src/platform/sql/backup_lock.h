#pragma once
// The engine's backup lock: while a database is under it, its file stays as it is and every write goes to
// a difference file beside it (<file>.delta), merged back when the lock ends. A page copy cut off (the
// program killed within it, a disk that filled) can leave the lock held: writes then pile up in the
// difference file, and the next copy is refused. Nobody but a copy of this program's takes the lock on a
// local database, so one found held there is a leftover and is ended.
//
// The lock is held in the file's header and recorded in a row of the engine's own; a process cut off
// between the two, or a full disk, leaves them disagreeing, which both functions put right. A full disk
// while the lock is being taken can leave the engine of the process it happened in waiting forever on its
// own lock: there the lock is not ended again but left to the next start.

#include <string>

#include "platform/sql/connection.h"

namespace tv::sql {

// Takes the backup lock on database (a database string). Throws DbError when it is refused.
void BeginBackupLock(const std::string& database, const Credentials& credentials);

// Ends the backup lock on database (a database string) when it is held, merging the difference file
// back; true when there was one to end. Throws DbError when the engine cannot end it (a full disk): the
// database stays usable under the lock, and the lock can be ended later.
bool EndBackupLock(const std::string& database, const Credentials& credentials);

}  // namespace tv::sql
