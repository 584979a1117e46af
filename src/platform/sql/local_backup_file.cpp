#include "platform/sql/local_backup_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/whole_file.h"
#include "platform/sql/db_error.h"

namespace tv::sql {

void PrepareLocalBackupFile(const std::string& backup_path) {
  // Made empty when missing, never through a link; an old copy keeps its bytes until the engine writes.
  const int fd = ::open(backup_path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(os::kPersonalFile));
  if (fd >= 0) ::close(fd);
  if (fd < 0 || !os::RestrictTo(backup_path, os::kPersonalFile))
    throw DbError("Копия базы не сделана: файл " + backup_path + " не удалось создать только для владельца");
}

}  // namespace tv::sql
