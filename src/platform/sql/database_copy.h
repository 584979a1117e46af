#pragma once
// Copies of a whole database through the engine's service manager: a backup is a consistent snapshot
// taken while others stay attached, a restore builds the database anew from one (which also leaves
// behind whatever a crash had left stray in the engine's own tables). Through a server both run on the
// server, and the backup file is a path as the server sees it.

#include <string>
#include <vector>

#include "platform/sql/connection.h"

namespace tv::sql {

// The login a connection of this process was last configured with for `database`: the service manager
// is reached with the same one. Kept by Connection::Configure.
void RememberLogin(const std::string& database, const Credentials& credentials);
Credentials LoginFor(const std::string& database);

// The backup of `database` (a database string) written to backup_path. Throws DbError.
void BackupDatabase(const std::string& database, const Credentials& credentials, const std::string& backup_path);

// The database rebuilt from backup_path, replacing the file. Nobody may be attached; the engine refuses
// otherwise (DbError). A failure part way leaves backup_path as it was, to try again.
void RestoreDatabase(const std::string& database, const Credentials& credentials, const std::string& backup_path);

// A new database file (which must not exist) made from a copy of a local database's pages taken under
// the engine's backup lock (see TakePageCopy). Throws DbError; a failure part way removes what was made.
void RestoreDatabasePages(const std::string& copy_path, const std::string& new_file, const Credentials& credentials);

// The engine's validation of a database's pages and indexes, run while others stay attached (each table is
// locked for a moment): its lines that tell damage, none when it found none. Throws DbError when it cannot run.
std::vector<std::string> OnlineValidationFaults(const std::string& database, const Credentials& credentials);

// Rows of the engine's page and format lists for relation ids that no table has and that the engine
// would give to the next table made: what a crash within the commit of a CREATE TABLE leaves (its id is
// given again, since the counter went back with the transaction), and what breaks that next table.
int StrayRelationRows(Connection& connection);

}  // namespace tv::sql
