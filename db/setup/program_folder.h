#pragma once
// A new program folder: the main and the message database with the fixed tables and one open month, the
// connection file conn.txt and the settings file tarvelon.ini. Nothing in an existing program folder is
// overwritten: a folder that already holds a database is refused before anything is touched.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/conn_file.h"
#include "data/period_code.h"
#include "platform/sql/connection.h"

namespace tv::dbsetup {

inline constexpr const char* kMainDatabaseFile = "DATA.FDB";
inline constexpr const char* kMessageDatabaseFile = "MES.FDB";

// A refusal or failure that the tool reports as it stands.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// conn.txt for a main database file: no server (the connection panel then builds the plain path again),
// the path twice (path and full database string, a plain path opening the file with the embedded
// engine), the two receipt-blank numbers and the open-tasks count, all "0".
data::ConnFile NewConnFile(const std::filesystem::path& main_database);

class NewProgramFolder {
 public:
  // dir becomes absolute; it is made when missing. Throws SetupError when it already holds DATA.FDB or
  // MES.FDB.
  explicit NewProgramFolder(const std::filesystem::path& dir);
  // Without Keep, the databases made here are removed again.
  ~NewProgramFolder();
  NewProgramFolder(const NewProgramFolder&) = delete;
  NewProgramFolder& operator=(const NewProgramFolder&) = delete;

  // Creates both databases (UTF8), the fixed tables with their single rows, and month as the open month:
  // its period row (id 1) and its table set as month closing makes it.
  void CreateDatabases(const data::PeriodCode& month);
  // Writes conn.txt and tarvelon.ini (empty database login for the embedded engine, the default service
  // password), then keeps everything.
  void Finish();

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path MainDatabase() const { return dir_ / kMainDatabaseFile; }
  std::filesystem::path MessageDatabase() const { return dir_ / kMessageDatabaseFile; }
  sql::Connection& Main() { return main_; }
  sql::Connection& Messages() { return messages_; }

 private:
  std::filesystem::path dir_;
  sql::Connection main_{"DataConnection"};
  sql::Connection messages_{"SMSCON"};
  bool made_main_ = false;
  bool made_messages_ = false;
  bool kept_ = false;
  bool made_dir_ = false;  // the folder itself was made here: a failure takes it away again when empty
};

}  // namespace tv::dbsetup
