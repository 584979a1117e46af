#pragma once
// Creates an empty database file (UTF8 by default), embedded or on a server.

#include <string>

#include "platform/sql/connection.h"

namespace tv::sql {

// Fails with DbError when the file exists or cannot be made.
void CreateDatabase(const std::string& database, const Credentials& credentials);

}  // namespace tv::sql
