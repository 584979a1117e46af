#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tv::os {

std::filesystem::path SingleInstance::DefaultFolder() {
  std::error_code ec;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    if (std::filesystem::is_directory(runtime, ec)) return runtime;
  }
  const auto temporary = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : temporary;
}

SingleInstance::SingleInstance(std::string_view name, std::filesystem::path folder) {
  if (folder.empty()) folder = DefaultFolder();
  // The user id in the name keeps users apart where the folder is shared (the temporary folder).
  lock_file_ = folder / (std::string(name) + "-" + std::to_string(getuid()) + ".lock");
  // Close-on-exec: a helper program started later (a converter kept running) must not inherit the mark.
  fd_ = ::open(lock_file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  int rc = 0;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    first_ = errno != EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock; the file stays for the next start
}

}  // namespace tv::os
