/*
 * Builds both database paths by joining fixed file names onto the program folder.
 */
#include "app/program_databases.h"

namespace tv::app {

ProgramDatabases ReadConnectionSettings(const std::filesystem::path& folder) {
  return ProgramDatabases{(folder / "DATA.FDB").string(), (folder / "MES.FDB").string()};
}

}  // namespace tv::app
