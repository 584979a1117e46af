#pragma once
// Firebird's status vector read into a DbError: the codes, the operating system's error number, and
// whether the codes mean that the attachment itself is gone.

#include <ibase.h>

#include <string>
#include <vector>

#include "platform/sql/db_error.h"

namespace tv::sql {

DbError ErrorFromStatus(const std::string& message, const ISC_STATUS* status, size_t size);
DbError ErrorFromStatus(const std::string& message, const std::vector<ISC_STATUS>& status);

// The engine's text of a status vector, one line per message.
std::string StatusText(const ISC_STATUS* status);

}  // namespace tv::sql
