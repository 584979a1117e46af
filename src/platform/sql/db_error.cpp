/*
 * Maps a DbError's engine status codes, its errno from a file operation and its lost-connection
 * flag onto the operator's DbFailure kinds, and names the embedded engine's lock folder.
 */
#include "platform/sql/db_error.h"

#include <ibase.h>

#include <cerrno>
#include <cstdlib>

namespace tv::sql {

std::string EngineLockFolder() {
  const char* chosen = std::getenv("FIREBIRD_LOCK");
  // An unset FIREBIRD_LOCK and an empty one both fall back to /tmp/firebird.
  return chosen != nullptr && *chosen != '\0' ? chosen : "/tmp/firebird";
}

bool DbError::DatabaseShutDown() const { return Has(isc_shutdown); }

DbFailure DbError::Failure() const {
  // The checks run in order and the first match wins, so a status that carries a lost link and
  // also, say, a lock conflict is told as ConnectionLost.
  if (lost_ || Has(isc_net_connect_err) || Has(isc_net_lookup_err)) return DbFailure::ConnectionLost;
  if (Has(isc_login) || Has(isc_login_error)) return DbFailure::WrongLogin;
  if (Has(isc_lockmanerr)) return DbFailure::EngineLockFiles;
  if (Has(isc_already_opened)) return DbFailure::InUse;
  // The errno checks come after the engine's login and lock codes, so those codes win over a
  // missing file.
  if (os_error_ == ENOENT || os_error_ == ENOTDIR) return DbFailure::MissingFile;
  if (os_error_ == EACCES || os_error_ == EPERM || os_error_ == EROFS || Has(isc_lock_dir_access))
    return DbFailure::AccessDenied;
  // An I/O error counts as no database only when a read error or isc_random comes with it; a bare
  // isc_io_error falls through.
  if (Has(isc_bad_db_format) || Has(isc_wrong_ods) || os_error_ == EISDIR ||
      (Has(isc_io_error) && (Has(isc_io_read_err) || Has(isc_random))))
    return DbFailure::NotADatabase;
  if (Has(isc_unique_key_violation) || Has(isc_no_dup)) return DbFailure::Duplicate;
  if (Has(isc_string_truncation)) return DbFailure::TooLong;
  if (Has(isc_deadlock) || Has(isc_lock_conflict) || Has(isc_update_conflict) || Has(isc_lock_timeout))
    return DbFailure::Conflict;
  if (Has(isc_no_priv) || Has(isc_adm_task_denied)) return DbFailure::NoPrivilege;
  return DbFailure::Other;
}

}  // namespace tv::sql
