#include "platform/sql/backup_lock.h"

#include <ibase.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"

namespace tv::sql {

namespace {

// The engine's refusals of a statement whose work its row for the lock says is done already.
constexpr long kAlreadyUnderLock = 336068825;
constexpr long kNotUnderLock = 336068826;
constexpr int kAttempts = 6;
constexpr std::chrono::milliseconds kPause{200};

// 0: no lock; 1: under the lock; 2: the difference file being merged back.
long long BackupState(Query& q) {
  return q.Select({"select mon$backup_state from mon$database", {}}).rows.at(0).at(0).Integer();
}

bool RowDisagrees(const DbError& e) { return e.Has(kAlreadyUnderLock) || e.Has(kNotUnderLock); }

// The lock taken (on) or ended, whatever a process cut off left: the lock is held in the file's header and
// recorded in a row of the engine's own, and a process cut off between the two leaves them disagreeing.
// Each statement is refused while the row says its work is done; the opposite statement puts the row
// right, and the next attempt does the work. The state reached.
long long SetBackupLock(Query& q, bool on) {
  const char* const wanted = on ? "ALTER DATABASE BEGIN BACKUP" : "ALTER DATABASE END BACKUP";
  const char* const opposite = on ? "ALTER DATABASE END BACKUP" : "ALTER DATABASE BEGIN BACKUP";
  long long state = BackupState(q);
  for (int attempt = 0; attempt < kAttempts && (on ? state == 0 : state != 0); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kPause);
    try {
      q.Execute({wanted, {}});
    } catch (const DbError& e) {
      if (!RowDisagrees(e)) throw;
      try {
        q.Execute({opposite, {}});
      } catch (const DbError& again) {
        if (!RowDisagrees(again)) throw;
      }
    }
    state = BackupState(q);
  }
  return state;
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
  long long state = 0;
  try {
    state = SetBackupLock(q, true);
  } catch (const DbError&) {
    std::lock_guard lock(HalfTakenMutex());
    HalfTaken().insert(database);
    throw;
  }
  if (state == 0) throw DbError("Блокировка копирования базы " + database + " не взята");
}

bool EndBackupLock(const std::string& database, const Credentials& credentials) {
  Connection connection("BackupLock");
  connection.Configure(database, credentials);
  Query q("BackupLock", connection);
  if (BackupState(q) == 0) return false;
  if (WasHalfTaken(database))
    throw DbError("Блокировка копирования базы " + database + " не снята: её снимет следующий запуск программы");
  if (const long long state = SetBackupLock(q, false); state != 0)
    throw DbError("Блокировка копирования базы " + database + " не снята (состояние " + std::to_string(state) + ")");
  return true;
}

}  // namespace tv::sql
