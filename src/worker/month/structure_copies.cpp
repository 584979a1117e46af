#include "worker/month/structure_copies.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/sql/database_copy.h"
#include "platform/sql/database_string.h"
#include "platform/sql/safe_restore.h"

namespace tv::worker {

namespace {

std::string DatabaseFileName(const std::string& database) {
  return std::filesystem::path(sql::DatabaseString::Parse(database).path).filename().string();
}

// A backup of the damaged database itself, kept only while it is rebuilt.
std::string StructureRebuildPath(const std::string& database) {
  return sql::DatabaseString::Parse(database).path + ".rebuild.fbk";
}

void RemoveLocalRebuild(const std::string& database, const std::string& path) {
  if (!sql::DatabaseString::Parse(database).Embedded()) return;  // on the server: the next rebuild overwrites it
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::string StructureCopyPath(const std::string& database) {
  return sql::DatabaseString::Parse(database).path + ".month.fbk";
}

void TakeStructureCopies(data::Connections& db) {
  for (const sql::Connection* c : {&db.DataConnection, &db.SMSCON})
    sql::BackupDatabase(c->Database(), sql::LoginFor(c->Database()), StructureCopyPath(c->Database()));
}

void RebuildDatabase(const std::string& database, const std::filesystem::path& notes_folder) {
  sql::BackupDatabase(database, sql::LoginFor(database), StructureRebuildPath(database));
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), StructureRebuildPath(database), notes_folder);
  RemoveLocalRebuild(database, StructureRebuildPath(database));
}

void PutStructureCopyBack(const std::string& database, const std::filesystem::path& notes_folder) {
  sql::RestoreInPlaceOf(database, sql::LoginFor(database), StructureCopyPath(database), notes_folder);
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
              StructureCopyPath(database);
    }
  }
  return told;
}

}  // namespace tv::worker
