/*
 * Builds the databases once in a scratch folder with the March 2025 period open, then copies the
 * main and message database files into the server's folder. Every program made by Workstation
 * connects to those served copies with the server's SYSDBA password.
 */
#include "shared_databases.h"

#include <filesystem>

#include "data/period_code.h"
#include "setup/program_folder.h"

namespace tv::test {

SharedDatabases::SharedDatabases(FirebirdServer& server) {
  {
    dbsetup::NewProgramFolder folder(made.Path());
    folder.CreateDatabases(data::PeriodCode::Require("k0325"));
    folder.Finish();
  }
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::copy_file(made.Path() / file, server.Dir().Path() / file);
  login = {"SYSDBA", server.Password()};
  main_db = server.DatabaseString(dbsetup::kMainDatabaseFile);
  messages_db = server.DatabaseString(dbsetup::kMessageDatabaseFile);
}

std::unique_ptr<program::Program> SharedDatabases::Workstation(const std::filesystem::path& folder) const {
  auto p = std::make_unique<program::Program>(folder, nullptr);
  // Every workstation gets the same database strings and login, so all programs share one
  // database, whatever folder each runs in.
  p->db.Configure(main_db, messages_db, login);
  return p;
}

}  // namespace tv::test
