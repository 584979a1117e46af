#include "worker/month/structure_copies.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/full_disk.h"
#include "platform/os/on_disk.h"
#include "platform/os/whole_file.h"
#include "platform/sql/backup_lock.h"
#include "platform/sql/database_companions.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/database_string.h"
#include "platform/sql/page_copy.h"

namespace tv::worker {

namespace {

using sql::kBackupCopySuffix;
using sql::kPageCopySuffix;

std::string DatabaseFileName(const std::string& database) {
  return std::filesystem::path(sql::DatabaseString::Parse(database).path).filename().string();
}

// A backup of the damaged database itself, kept only while it is rebuilt.
std::string StructureRebuildPath(const std::string& database) {
  return sql::DatabaseString::Parse(database).path + sql::kRebuildSuffix;
}

// The note that the copy beside a local database is current; empty for a database behind a server, whose
// files the workstation cannot reach.
std::filesystem::path CopyCurrentNote(const std::string& database) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(database);
  if (!where.Embedded()) return {};
  return where.path + sql::kCopyCurrentSuffix;
}

bool CopyNotedCurrent(const std::string& database) {
  const std::filesystem::path note = CopyCurrentNote(database);
  std::error_code ignored;
  return !note.empty() && std::filesystem::exists(note, ignored);
}

// The note's first line names the job, the second the copy.
constexpr const char* kClosingNoted = "closing";
constexpr const char* kFirstLoadNoted = "first load";

// The job a database's note names; a note without it (written before notes named their job) is a closing's.
StructureJob NotedJob(const std::string& database) {
  const std::optional<std::string> note = os::ReadWholeFile(CopyCurrentNote(database));
  return note && note->starts_with(std::string(kFirstLoadNoted) + "\n") ? StructureJob::FirstLoad
                                                                        : StructureJob::Closing;
}

// How the repair's words name the job that was cut off, and what was made meanwhile.
struct JobWords {
  const char* cut_off;  // "База … повреждена …"
  const char* before;   // "копию, снятую перед …"
  const char* during;   // "записи, сделанные во время …"
};
JobWords WordsFor(StructureJob job) {
  if (job == StructureJob::FirstLoad) return {"прерванной загрузкой шаблонов", "загрузкой", "загрузки"};
  return {"прерванным закрытием месяца", "закрытием", "закрытия"};
}

void DropCopyNote(const std::string& database) {
  const std::filesystem::path note = CopyCurrentNote(database);
  std::error_code ignored;
  if (!note.empty()) std::filesystem::remove(note, ignored);
}

// A restore into a new file beside a local database is made only by a repair: the file still there means
// one was cut off before its rename, and the database it was for is the damaged one.
bool RepairCutOff(const std::string& database) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(database);
  std::error_code ignored;
  return where.Embedded() && std::filesystem::exists(where.path + sql::kRestoringSuffix, ignored);
}

bool Damaged(sql::Connection& c) { return RepairCutOff(c.Database()) || sql::StrayRelationRows(c) > 0; }

// Why a repair failed and what the operator does about it: a full disk in the words that say so, with its
// folder (the engine's own go to the log), anything else as it was told.
std::string WhyNotRepaired(const std::exception& e) {
  if (const std::optional<std::string> full = os::FullDiskFolder(e.what()))
    return ": " + os::FullDiskWords(*full) + (full->empty() ? ". Освободите место на диске и войдите снова"
                                                           : ". Освободите место в этой папке и войдите снова");
  return " (" + std::string(e.what()) + "): закройте программу на всех рабочих местах и войдите снова";
}

void RemoveLocalRebuild(const std::string& database, const std::string& path) {
  if (!sql::DatabaseString::Parse(database).Embedded()) return;  // on the server: the next rebuild overwrites it
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// What a copy cut off left beside a local database: its partial file, and the backup lock with the
// writes since in a difference file, merged back here. Throws DbError when the engine cannot end the lock.
void EndCutOffCopy(const std::string& database) {
  std::error_code ignored;
  std::filesystem::remove(sql::PartialCopyPath(sql::DatabaseString::Parse(database).path + kPageCopySuffix), ignored);
  if (sql::EndBackupLock(database, sql::LoginFor(database)))
    std::cerr << "tarvelon: the backup lock a copy cut off left on " << database << " was ended\n";
}

}  // namespace

std::string StructureCopyPath(const std::string& database) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(database);
  return where.path + (where.Embedded() ? kPageCopySuffix : kBackupCopySuffix);
}

std::vector<std::string> StructureCopyFiles(const std::string& database) {
  const std::string path = sql::DatabaseString::Parse(database).path;
  return {path + kPageCopySuffix, sql::PartialCopyPath(path + kPageCopySuffix), path + kBackupCopySuffix};
}

StructureCopy CurrentStructureCopy(const std::string& database) {
  const std::string path = sql::DatabaseString::Parse(database).path;
  const StructureCopy backup{path + kBackupCopySuffix, sql::CopyKind::Backup};
  if (!sql::DatabaseString::Parse(database).Embedded()) return backup;
  // A backup beside a local database was left by a closing through a server; the newer copy is the one the
  // last structure change took.
  const StructureCopy pages{path + kPageCopySuffix, sql::CopyKind::Pages};
  std::error_code missing_pages, missing_backup;
  const auto pages_time = std::filesystem::last_write_time(pages.path, missing_pages);
  const auto backup_time = std::filesystem::last_write_time(backup.path, missing_backup);
  return !missing_backup && (missing_pages || backup_time > pages_time) ? backup : pages;
}

std::optional<std::string> EndCutOffCopies(data::Connections& db) {
  std::string told;
  for (const sql::Connection* c : {&db.DataConnection, &db.SMSCON}) {
    const std::string& database = c->Database();
    if (!sql::DatabaseString::Parse(database).Embedded()) continue;  // a server's lock may be its administrator's
    try {
      EndCutOffCopy(database);
    } catch (const std::exception& e) {
      std::cerr << "tarvelon: the backup lock a copy cut off left on " << database << " was not ended: " << e.what()
                << '\n';
      const std::optional<std::string> full = os::FullDiskFolder(e.what());
      told += (told.empty() ? "" : ". ") + std::string("Копия базы ") + DatabaseFileName(database) +
              ", прерванная на середине, оставила базу под блокировкой копирования, и она не снята" +
              (full ? ": " + os::FullDiskWords(*full) + ". Освободите место и войдите снова"
                    : ": закройте программу и войдите снова");
    }
  }
  if (told.empty()) return std::nullopt;
  return told;
}

void TakeStructureCopies(data::Connections& db) {
  for (const sql::Connection* c : {&db.DataConnection, &db.SMSCON}) {
    const std::string& database = c->Database();
    if (!sql::DatabaseString::Parse(database).Embedded()) {
      sql::BackupDatabase(database, sql::LoginFor(database), StructureCopyPath(database));
      continue;
    }
    // Under a lock a cut copy left, the copy below would be refused.
    EndCutOffCopy(database);
    // The copies of an earlier change are of no more use (its leftovers are cleared before a change
    // starts); they go first, for the room, and so that none of them is ever taken for this one's.
    for (const std::string& older : StructureCopyFiles(database)) {
      std::error_code ignored;
      std::filesystem::remove(older, ignored);
    }
    DropCopyNote(database);
    sql::TakePageCopy(database, sql::LoginFor(database), StructureCopyPath(database));
  }
}

void RebuildDatabase(const std::string& database, const std::filesystem::path& notes_folder) {
  // The engine's words for a backup it cannot write over a folder say nothing of what to clear.
  const std::filesystem::path rebuild = StructureRebuildPath(database);
  std::error_code ignored;
  if (sql::DatabaseString::Parse(database).Embedded() && std::filesystem::exists(rebuild, ignored) &&
      !std::filesystem::is_regular_file(rebuild, ignored))
    throw std::runtime_error("копию базы для пересборки не записать: на месте её файла " + rebuild.string() +
                             " лежит папка или не файл. Переименуйте или уберите его и войдите снова");
  try {
    sql::BackupDatabase(database, sql::LoginFor(database), StructureRebuildPath(database));
  } catch (const std::exception& e) {
    // A full file system is told by the room left next to none while the backup cut short is there.
    const bool local = sql::DatabaseString::Parse(database).Embedded();
    const bool full = local && os::FolderShortOfRoom(rebuild.parent_path(), 0);
    RemoveLocalRebuild(database, rebuild.string());
    if (!full) throw;
    std::cerr << "tarvelon: the backup to rebuild " << database << " had no room: " << e.what() << '\n';
    throw os::FullDiskError("копия базы для пересборки не записана", rebuild);
  }
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), StructureRebuildPath(database), notes_folder);
  RemoveLocalRebuild(database, StructureRebuildPath(database));
}

void PutStructureCopyBack(const std::string& database, const std::filesystem::path& notes_folder) {
  const StructureCopy copy = CurrentStructureCopy(database);
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), copy.path, notes_folder, copy.kind);
}

void NoteStructureCopiesCurrent(data::Connections& db, StructureJob job) {
  for (const sql::Connection* c : {&db.DataConnection, &db.SMSCON}) {
    const std::filesystem::path note = CopyCurrentNote(c->Database());
    if (note.empty() || CopyNotedCurrent(c->Database())) continue;
    const StructureCopy copy = CurrentStructureCopy(c->Database());
    std::error_code missing;
    if (!std::filesystem::exists(copy.path, missing)) continue;
    // The leftovers go even without the note (a full disk): the month must take payments again, and the
    // engine's lists still show most damage to a later start.
    try {
      os::WriteWholeFile(note, std::string(job == StructureJob::FirstLoad ? kFirstLoadNoted : kClosingNoted) + "\n" +
                                   copy.path);
      os::SyncFolder(note.parent_path());
    } catch (const std::exception& e) {
      std::cerr << "tarvelon: the note that " << copy.path << " is current was not written: " << e.what() << '\n';
    }
  }
}

void DropStructureCopyNotes(data::Connections& db) {
  for (const sql::Connection* c : {&db.DataConnection, &db.SMSCON}) DropCopyNote(c->Database());
}

bool StructureDamaged(data::Connections& db) { return Damaged(db.DataConnection) || Damaged(db.SMSCON); }

std::optional<std::string> RepairStructureDamage(data::Connections& db, std::optional<StructureJob> cut_off,
                                                 const std::filesystem::path& notes_folder, bool both) {
  std::vector<const sql::Connection*> damaged;
  for (sql::Connection* c : {&db.DataConnection, &db.SMSCON}) {
    if (both || Damaged(*c))
      damaged.push_back(c);
    else
      DropCopyNote(c->Database());  // sound: nothing will be put back over it
  }
  if (damaged.empty()) return std::nullopt;
  db.CloseAll();
  std::string told;
  for (const sql::Connection* c : damaged) {
    const std::string& database = c->Database();
    const std::string name = DatabaseFileName(database);
    if (!told.empty()) told += ". ";
    try {
      RebuildDatabase(database, notes_folder);
      DropCopyNote(database);
      told += "База " + name + " была повреждена прерванным изменением её структуры: программа пересобрала её, "
              "все данные сохранены";
      continue;
    } catch (const std::exception& rebuild) {
      if (!cut_off && !CopyNotedCurrent(database)) {
        told += "База " + name + " повреждена прерванным изменением её структуры и не пересобрана" +
                WhyNotRepaired(rebuild);
        continue;
      }
    }
    const JobWords job = WordsFor(cut_off ? *cut_off : NotedJob(database));
    try {
      PutStructureCopyBack(database, notes_folder);
      DropCopyNote(database);
      told += "База " + name + " была повреждена " + job.cut_off + ": программа вернула её копию, "
              "снятую перед " + job.before + "; записи, сделанные во время " + job.during + ", потеряны";
    } catch (const std::exception& e) {
      told += "База " + name + " повреждена " + job.cut_off + " и не восстановлена" + WhyNotRepaired(e) +
              "; копия перед " + job.before + " лежит в " + CurrentStructureCopy(database).path;
    }
  }
  return told;
}

}  // namespace tv::worker
