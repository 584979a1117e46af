/*
 * Builds each companion's path by appending its suffix to the database path; the partial page
 * copy's name comes from PartialCopyPath.
 */
#include "platform/sql/database_companions.h"

#include "platform/sql/page_copy.h"

namespace tv::sql {

std::vector<std::string> DatabaseCompanions(const std::string& path) {
  return {path + kPageCopySuffix, PartialCopyPath(path + kPageCopySuffix), path + kBackupCopySuffix,
          path + kRestoringSuffix, path + kDeltaSuffix, path + kRebuildSuffix,
          path + kCopyCurrentSuffix};
}

}  // namespace tv::sql
