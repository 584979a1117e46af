#include "worker/month/structure_copies.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/os/full_disk.h"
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
    sql::TakePageCopy(database, sql::LoginFor(database), StructureCopyPath(database));
  }
}

void RebuildDatabase(const std::string& database, const std::filesystem::path& notes_folder) {
  sql::BackupDatabase(database, sql::LoginFor(database), StructureRebuildPath(database));
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), StructureRebuildPath(database), notes_folder);
  RemoveLocalRebuild(database, StructureRebuildPath(database));
}

void PutStructureCopyBack(const std::string& database, const std::filesystem::path& notes_folder) {
  const StructureCopy copy = CurrentStructureCopy(database);
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), copy.path, notes_folder, copy.kind);
}

bool StructureDamaged(data::Connections& db) {
  return sql::StrayRelationRows(db.DataConnection) > 0 || sql::StrayRelationRows(db.SMSCON) > 0;
}

std::optional<std::string> RepairStructureDamage(data::Connections& db, bool copy_is_current,
                                                 const std::filesystem::path& notes_folder, bool both) {
  std::vector<const sql::Connection*> damaged;
  for (sql::Connection* c : {&db.DataConnection, &db.SMSCON})
    if (both || sql::StrayRelationRows(*c) > 0) damaged.push_back(c);
  if (damaged.empty()) return std::nullopt;
  db.CloseAll();
  std::string told;
  for (const sql::Connection* c : damaged) {
    const std::string& database = c->Database();
    const std::string name = DatabaseFileName(database);
    if (!told.empty()) told += ". ";
    try {
      RebuildDatabase(database, notes_folder);
      told += "База " + name + " была повреждена прерванным изменением её структуры: программа пересобрала её, "
              "все данные сохранены";
      continue;
    } catch (const std::exception& rebuild) {
      if (!copy_is_current) {
        told += "База " + name + " повреждена прерванным изменением её структуры и не пересобрана (" +
                rebuild.what() + "): закройте программу на всех рабочих местах и войдите снова";
        continue;
      }
    }
    try {
      PutStructureCopyBack(database, notes_folder);
      told += "База " + name + " была повреждена прерванным закрытием месяца: программа вернула её копию, "
              "снятую перед закрытием; записи, сделанные во время закрытия, потеряны";
    } catch (const std::exception& e) {
      told += "База " + name + " повреждена прерванным закрытием месяца и не восстановлена (" + e.what() +
              "): закройте программу на всех рабочих местах и войдите снова; копия перед закрытием лежит в " +
              CurrentStructureCopy(database).path;
    }
  }
  return told;
}

}  // namespace tv::worker
