#include "platform/sql/backup_lock.h"

#include <ibase.h>

#include <mutex>
#include <set>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"

namespace tv::sql {

namespace {

// 0: no lock; 1: under the lock; 2: the difference file being merged back.
long long BackupState(Query& q) {
  return q.Select({"select mon$backup_state from mon$database", {}}).rows.at(0).at(0).Integer();
}

// The databases whose lock this process failed to take.
std::mutex& HalfTakenMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& HalfTaken() {
  static std::set<std::string> databases;
  return databases;
}

bool WasHalfTaken(const std::string& database) {
  std::lock_guard lock(HalfTakenMutex());
  return HalfTaken().contains(database);
}

}  // namespace

void BeginBackupLock(const std::string& database, const Credentials& credentials) {
  // An attachment of its own: the statement must commit on its own, whatever the program's hold open.
  Connection connection("BackupLock");
  connection.Configure(database, credentials);
  Query q("BackupLock", connection);
  try {
    q.Execute({"ALTER DATABASE BEGIN BACKUP", {}});
  } catch (const DbError&) {
    std::lock_guard lock(HalfTakenMutex());
    HalfTaken().insert(database);
    throw;
  }
}

bool EndBackupLock(const std::string& database, const Credentials& credentials) {
  Connection connection("BackupLock");
  connection.Configure(database, credentials);
  Query q("BackupLock", connection);
  if (BackupState(q) == 0) return false;
  if (WasHalfTaken(database))
    throw DbError("Блокировка копирования базы " + database + " не снята: её снимет следующий запуск программы");
  try {
    q.Execute({"ALTER DATABASE END BACKUP", {}});
  } catch (const DbError& e) {
    if (!e.Has(isc_wrong_backup_state)) throw;
    // The lock is taken in the file's header and recorded in a row of the engine's own; a full disk can
    // keep that row from being written, and the lock is then ended only once it is recorded again.
    q.Execute({"ALTER DATABASE BEGIN BACKUP", {}});
    q.Execute({"ALTER DATABASE END BACKUP", {}});
  }
  if (const long long state = BackupState(q); state != 0)
    throw DbError("Блокировка копирования базы " + database + " не снята (состояние " + std::to_string(state) + ")");
  return true;
}

}  // namespace tv::sql
