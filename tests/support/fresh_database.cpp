/*
 * Creates a database file at a path inside a TempDir, using default credentials, and returns that
 * path.
 */
#include "support/fresh_database.h"

#include "platform/sql/create_database.h"

namespace tv::test {

sql::Credentials EmbeddedCredentials() { return sql::Credentials{}; }

std::string FreshDatabase(const TempDir& dir, const std::string& name) {
  std::string path = dir.File(name);
  sql::CreateDatabase(path, EmbeddedCredentials());
  return path;
}

}  // namespace tv::test
