#include "platform/sql/safe_restore.h"

#include <ibase.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/os/full_disk.h"
#include "platform/os/on_disk.h"
#include "platform/os/whole_file.h"
#include "platform/sql/database_companions.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"

namespace tv::sql {

namespace {

constexpr std::chrono::seconds kRestoreUnderWayWait{120};
// A workstation killed just after it asked the server for a restore leaves its note on a database that the
// server drops only a moment later: for that long a sound database may still be about to be restored.
constexpr std::chrono::seconds kRestoreBeginning{10};

bool NoteYoung(const std::filesystem::path& note) {
  std::error_code gone;
  const auto written = std::filesystem::last_write_time(note, gone);
  return !gone && std::filesystem::file_time_type::clock::now() - written < kRestoreBeginning;
}

std::filesystem::path NotePath(const std::string& database, const std::filesystem::path& notes_folder) {
  std::string name = kRestoreNotePrefix;
  for (const char c : database)
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  return notes_folder / (name + kRestoreNoteExtension);
}

// The engine tells a database shut down with the words of a lost connection.
bool ServerOutOfReach(const DbError& e) { return e.Failure() == DbFailure::ConnectionLost && !e.DatabaseShutDown(); }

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
    // A server out of reach cannot have begun anything: nothing is noted for a restore that never starts.
    if (e.Failure() == DbFailure::InUse || ServerOutOfReach(e)) throw;
    return 0;
  }
}

// What a start finds of a database whose restore this workstation noted.
enum class Found {
  Sound,         // opens, is online and the engine's validation finds no damage: nothing to put back
  LeftByRestore, // does not open, or is still in the shutdown a restore keeps it in until its end
  UnderRestore,  // refused as shut down while attached to: another workstation's restore is under way
};

// The server's restore builds the database in single-user shutdown and puts it online as its last step; a
// restore cut off leaves it shut down (or, cut very early, a file that does not open). A database that was
// online already holds whatever was written since: putting a copy over it would lose that. Without
// `validate` an online database counts as sound unread: the engine's validation reads every page.
Found Inspect(const std::string& database, const Credentials& credentials, bool validate) {
  long long shutdown_mode = 0;
  try {
    Connection connection("RestoreCheck");
    connection.Configure(database, credentials);
    Query q("RestoreCheck", connection);
    shutdown_mode = q.Select({"select mon$shutdown_mode from mon$database", {}}).rows.at(0).at(0).Integer();
  } catch (const DbError& e) {
    // Single-user shutdown admits one attachment: the restore's own while it runs.
    if (e.DatabaseShutDown() || e.Failure() == DbFailure::InUse) return Found::UnderRestore;
    if (ServerOutOfReach(e)) throw;
    std::cerr << "tarvelon: the database " << database << " a restore was noted for does not open: " << e.what()
              << '\n';
    return Found::LeftByRestore;
  }
  if (shutdown_mode != 0) return Found::LeftByRestore;
  if (!validate) return Found::Sound;
  const std::vector<std::string> faults = OnlineValidationFaults(database, credentials);
  for (const std::string& fault : faults)
    std::cerr << "tarvelon: the validation of " << database << " a restore was noted for: " << fault << '\n';
  return faults.empty() ? Found::Sound : Found::LeftByRestore;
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
  const std::filesystem::path fresh = file.string() + kRestoringSuffix;
  std::error_code ignored;
  std::filesystem::remove(fresh, ignored);
  try {
    if (kind == CopyKind::Pages)
      RestoreDatabasePages(backup_path, fresh.string(), credentials);
    else
      RestoreDatabase(fresh.string(), credentials, backup_path);
  } catch (const std::exception& e) {
    // Cut short, the new file is of no use and keeps the room the next try needs. The engine tells a
    // full file system in words of its own (an invalid argument on some): the room left tells it, next to
    // none while the new file is there, or less than the copy once it is gone.
    const bool full = os::FolderShortOfRoom(file.parent_path(), 0);
    std::filesystem::remove(fresh, ignored);
    std::error_code unknown;
    const std::uintmax_t copy_size = std::filesystem::file_size(backup_path, unknown);
    if (full || (!unknown && os::FolderShortOfRoom(file.parent_path(), copy_size))) {
      std::cerr << "tarvelon: the restore of " << database << " had no room: " << e.what() << '\n';
      throw os::FullDiskError("База " + database + " не восстановлена из копии", fresh);
    }
    throw;
  }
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
  // A note already there is of a restore cut off before, and names the complete copy it began from: it stays
  // until a restore ends and is never replaced, so that this one cut off too leaves the next start that
  // copy, not one that may not be there (a repair falls back on the month's copy when its rebuild failed).
  const bool cut_before = std::filesystem::exists(note, ignored);
  if (!cut_before) os::WriteWholeFile(note, backup_path);
  try {
    RestoreDatabase(database, credentials, backup_path);
  } catch (const DbError& e) {
    // One that attached meanwhile, or a copy the server cannot open: it refused to begin and put nothing
    // over the database.
    if (!cut_before && (e.Has(isc_gbak_db_in_use) || e.Has(isc_obj_in_use) || e.Has(isc_gbak_open_bkup_error)))
      std::filesystem::remove(note, ignored);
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
  const std::filesystem::path note = NotePath(database, notes_folder);
  const std::optional<std::string> backup = os::ReadWholeFile(note);
  if (!backup) return std::nullopt;
  // A server goes on with a restore whose client was cut off, and another workstation may be restoring
  // (the first to start after a damage repairs it): the database is theirs until it ends.
  for (const auto until = std::chrono::steady_clock::now() + kRestoreUnderWayWait;;) {
    // While the note is young the server may still be about to drop the database: only its shutdown state
    // is read until then, and the database is validated once, when the note has aged.
    const bool young = NoteYoung(note) && std::chrono::steady_clock::now() < until;
    const Found found = Inspect(database, credentials, !young);
    if (found == Found::Sound && young) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    if (found == Found::Sound) {
      // Restored on another workstation since, or cut off before the server dropped anything: rows written
      // since are kept, and the operator is told why no copy was put back.
      std::error_code ignored;
      std::filesystem::remove(note, ignored);
      return "Восстановление базы " + database + " из копии " + *backup + ", прерванное на этом рабочем месте, " +
             "не повторялось: база открывается и проверка не нашла в ней повреждений (её уже восстановили на " +
             "другом рабочем месте или восстановление прервалось до начала), все записи в ней сохранены";
    }
    if (found == Found::UnderRestore && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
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
