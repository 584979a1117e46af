#pragma once
// A new, empty embedded database file in a test's folder.

#include <string>

#include "platform/sql/connection.h"
#include "support/temp_dir.h"

namespace tv::test {

// Credentials of the embedded engine: none are needed.
sql::Credentials EmbeddedCredentials();

// Creates dir/name and returns its path.
std::string FreshDatabase(const TempDir& dir, const std::string& name = "DATA.FDB");

}  // namespace tv::test
