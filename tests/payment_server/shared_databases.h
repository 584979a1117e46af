#pragma once
// A new program folder's databases (March 2025 open) served by a test's Firebird server, and a program
// attached to them as one more workstation.

#include <memory>
#include <string>

#include "platform/sql/connection.h"
#include "program/program.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::test {

struct SharedDatabases {
  explicit SharedDatabases(FirebirdServer& server);
  // A program on a folder of its own (or `folder`), connected to the server's databases.
  std::unique_ptr<program::Program> Workstation(const std::filesystem::path& folder) const;

  TempDir made;  // where the databases were made
  sql::Credentials login;
  std::string main_db, messages_db;
};

}  // namespace tv::test
