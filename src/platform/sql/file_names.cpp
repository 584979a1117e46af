/*
 * Sets LC_CTYPE from the environment, falling back to C.UTF-8 when that fails or isn't UTF-8.
 */
#include "platform/sql/file_names.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace tv::sql {

void UseUtf8FileNames() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (!chosen || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace tv::sql
