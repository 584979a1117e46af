#pragma once
// Where the program's two databases are. Until the connection settings file is read at start, they are
// DATA.FDB and MES.FDB in the program folder (the embedded engine opens them without a server).

#include <filesystem>
#include <string>

namespace tv::app {

struct ProgramDatabases {
  std::string main_db;
  std::string message_db;
};

ProgramDatabases ReadConnectionSettings(const std::filesystem::path& folder);

}  // namespace tv::app
