#include "platform/sql/safe_restore.h"

#include <ibase.h>

#include <cctype>
#include <chrono>
#include <thread>
#include <cstdio>
#include <system_error>

#include "platform/os/on_disk.h"
#include "platform/os/whole_file.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"

namespace tv::sql {

namespace {

constexpr std::chrono::seconds kRestoreUnderWayWait{120};

std::filesystem::path NotePath(const std::string& database, const std::filesystem::path& notes_folder) {
  std::string name = "restoring-";
  for (const char c : database)
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  return notes_folder / (name + ".txt");
}

// Attachments to the database other than the one that asks (the engine's own are not counted). A file
// the engine cannot open at all has none; one that another program holds exclusively is refused.
long long OtherAttachments(const std::string& database, const Credentials& credentials) {
  try {
    Connection connection("RestoreExclusive");
    connection.Configure(database, credentials);
    Query q("RestoreExclusive", connection);
    const ResultSet rs = q.Select({"select count(*) from mon$attachments where mon$attachment_id <> "
                                   "current_connection and mon$system_flag = 0",
                                   {}});
    return rs.rows.at(0).at(0).Integer();
  } catch (const DbError& e) {
    if (e.Failure() == DbFailure::InUse) throw;
    return 0;
  }
}

// Told with the engine's code for an object in use, so that a start finishing a cut restore waits for the
// other workstation as it waits for the server's own restore.
DbError AttachedElsewhere(const std::string& database, long long others) {
  return DbError("База " + database + " не восстановлена из копии: к ней подключены другие рабочие места (" +
                     std::to_string(others) + ")",
                 isc_obj_in_use);
}

// Restored into a new file beside the database, which is renamed over it when complete: a cut before the
// rename leaves the old file (and an unfinished new one that the next restore replaces), after it the new.
void RestoreBeside(const std::string& database, const Credentials& credentials, const std::string& backup_path,
                   CopyKind kind) {
  const std::filesystem::path file = DatabaseString::Parse(database).path;
  const std::filesystem::path fresh = file.string() + ".restoring";
  std::error_code ignored;
  std::filesystem::remove(fresh, ignored);
  if (kind == CopyKind::Pages)
    RestoreDatabasePages(backup_path, fresh.string(), credentials);
  else
    RestoreDatabase(fresh.string(), credentials, backup_path);
  // The rename would leave a workstation still attached writing into the old file, which nobody reads.
  if (const long long others = OtherAttachments(database, credentials); others > 0) {
    std::filesystem::remove(fresh, ignored);
    throw AttachedElsewhere(database, others);
  }
  std::error_code kept;
  const std::filesystem::perms mode = std::filesystem::status(file, kept).permissions();
  if (!kept) std::filesystem::permissions(fresh, mode, ignored);
  // A power cut after the rename must not find the name on a file whose pages the system still held.
  os::SyncFile(fresh);
  std::filesystem::rename(fresh, file);
  os::SyncFolder(file.parent_path());
}

}  // namespace

void RestoreInPlaceOf(const std::string& database, const Credentials& credentials, const std::string& backup_path,
                      const std::filesystem::path& notes_folder, CopyKind kind) {
  if (DatabaseString::Parse(database).Embedded()) {
    RestoreBeside(database, credentials, backup_path, kind);
    return;
  }
  if (kind == CopyKind::Pages)
    throw DbError("База " + database + " не восстановлена из копии: копия страниц берётся только у местной базы");
  // The server's restore begins by dropping the database, which it refuses while another workstation is
  // attached; that one goes on writing. Refused here, before any note, the database staying as it is.
  if (const long long others = OtherAttachments(database, credentials); others > 0)
    throw AttachedElsewhere(database, others);
  const std::filesystem::path note = NotePath(database, notes_folder);
  std::error_code ignored;
  // A note already there is of a restore cut off before: it stays until a restore ends.
  const bool cut_before = std::filesystem::exists(note, ignored);
  os::WriteWholeFile(note, backup_path);
  try {
    RestoreDatabase(database, credentials, backup_path);
  } catch (const DbError& e) {
    // One that attached meanwhile: the server refused to begin and put nothing over the database.
    if (!cut_before && (e.Has(isc_gbak_db_in_use) || e.Has(isc_obj_in_use))) std::filesystem::remove(note, ignored);
    throw;
  }
  std::filesystem::remove(note, ignored);
}

bool RestoreInterrupted(const std::string& database, const std::filesystem::path& notes_folder) {
  std::error_code ignored;
  return std::filesystem::exists(NotePath(database, notes_folder), ignored);
}

std::optional<std::string> FinishInterruptedRestore(const std::string& database, const Credentials& credentials,
                                                    const std::filesystem::path& notes_folder) {
  const std::optional<std::string> backup = os::ReadWholeFile(NotePath(database, notes_folder));
  if (!backup) return std::nullopt;
  // A server goes on with a restore whose client was cut off: the database is its until it ends.
  for (const auto until = std::chrono::steady_clock::now() + kRestoreUnderWayWait;;) {
    try {
      RestoreInPlaceOf(database, credentials, *backup, notes_folder);
      break;
    } catch (const DbError& e) {
      if (!e.Has(isc_obj_in_use) || std::chrono::steady_clock::now() > until) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  return "Восстановление базы " + database + " из копии было прервано: программа восстановила её заново из " +
         "полной копии " + *backup + ", сохранённой до начала восстановления";
}

}  // namespace tv::sql
