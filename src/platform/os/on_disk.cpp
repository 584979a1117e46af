/*
 * Flushes a file's bytes or a folder's entries to disk, through fsync on a descriptor opened
 * read-only.
 */
#include "platform/os/on_disk.h"

#include <fcntl.h>
#include <unistd.h>

namespace tv::os {

bool SyncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void SyncFolder(const std::filesystem::path& folder) {
  // An empty path means the working folder, and a failure goes unreported.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tv::os
