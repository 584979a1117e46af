/*
 * Builds a fresh program folder in three steps. The constructor refuses a folder that already
 * holds either database and creates the directory. CreateDatabases makes and fills both databases,
 * and Finish writes conn.txt and tarvelon.ini and marks the folder kept. Until Finish runs, the
 * destructor removes only what this object made, as its made_ flags record.
 */
#include "setup/program_folder.h"

#include "data/db_settings.h"
#include "platform/os/ini_file.h"
#include "platform/sql/create_database.h"
#include "platform/sql/query.h"
#include "setup/schema.h"
#include "worker/month/month_tables.h"

namespace tv::dbsetup {

namespace fs = std::filesystem;

data::ConnFile NewConnFile(const fs::path& main_database) {
  const std::string path = main_database.string();
  return data::ConnFile({"", path, path, "0", "0", "0"});
}

NewProgramFolder::NewProgramFolder(const fs::path& dir) : dir_(fs::absolute(dir).lexically_normal()) {
  if (!dir_.has_filename()) dir_ = dir_.parent_path();  // "dir/" names the same folder
  for (const fs::path& existing : {MainDatabase(), MessageDatabase()})
    if (fs::exists(existing))
      throw SetupError(existing.string() +
                       " уже есть: tarvelon-db никогда не записывает поверх базы. "
                       "Выберите пустую папку или сначала уберите старые базы.");
  std::error_code ec;
  // create_directories returns false when the folder already existed, so made_dir_ stays false and
  // the destructor never removes a folder the caller supplied.
  made_dir_ = fs::create_directories(dir_, ec);
  if (ec) throw SetupError("не удалось создать папку " + dir_.string() + ": " + ec.message());
}

NewProgramFolder::~NewProgramFolder() {
  // Closed first, so no connection still refers to the files being removed.
  main_.Close();
  messages_.Close();
  if (kept_) return;
  std::error_code ec;
  // Errors land in ec and are ignored, since a destructor must not throw.
  if (made_main_) fs::remove(MainDatabase(), ec);
  if (made_messages_) fs::remove(MessageDatabase(), ec);
  // Only an empty folder goes: anything else in it was put there by someone else meanwhile.
  if (made_dir_ && fs::is_empty(dir_, ec)) fs::remove(dir_, ec);
}

void NewProgramFolder::CreateDatabases(const data::PeriodCode& month) {
  const sql::Credentials embedded{};
  sql::CreateDatabase(MainDatabase().string(), embedded);
  // Each flag is set as soon as its file exists, so a failure while creating the message database
  // removes only the main one.
  made_main_ = true;
  sql::CreateDatabase(MessageDatabase().string(), embedded);
  made_messages_ = true;
  main_.Configure(MainDatabase().string(), embedded);
  messages_.Configure(MessageDatabase().string(), embedded);

  CreateFixedTables(main_);
  InsertSingleRows(main_);
  sql::Query main_query("PassTable", main_);
  sql::Query message_query("smstab", messages_);
  worker::CreateMonthTables(
      month, 1, worker::DogWidth::MonthClosing, [&](const sql::Statement& s) { main_query.Execute(s); },
      [&](const sql::Statement& s) { message_query.Execute(s); });
}

void NewProgramFolder::Finish() {
  main_.Close();
  messages_.Close();
  NewConnFile(MainDatabase()).Save(dir_ / data::ConnFile::kFileName);
  os::IniFile ini;
  ini.Set(data::kDbUserKey, "");
  ini.Set(data::kDbPasswordKey, "");
  ini.Set(data::kServicePasswordKey, data::kNewFolderServicePassword);
  ini.Save(dir_ / data::kIniFileName);
  kept_ = true;
}

}  // namespace tv::dbsetup
