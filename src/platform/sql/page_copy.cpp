#include "platform/sql/page_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/os/on_disk.h"
#include "platform/os/whole_file.h"
#include "platform/sql/backup_lock.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"

namespace tv::sql {

namespace {

// Room kept back with the copy's until the lock is taken, then given up for the difference file's first
// pages: the lock taken on a disk with no room at all would be left half taken.
constexpr off_t kLockRoom = 1024 * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void ThrowCopyFailure(const std::string& database, const std::string& what,
                                   const std::filesystem::path& file, int error) {
  throw DbError("Копия базы " + database + " не сделана: " + what + " \"" + file.string() + "\": " +
                std::strerror(error));
}

// The bytes of `from` written into `to`, whose room is already taken.
void CopyBytes(int from, int to, off_t size, const std::string& database, const std::filesystem::path& file) {
  for (off_t done = 0; done < size;) {
    const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size - done), 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied <= 0) ThrowCopyFailure(database, "не удалось записать", file, copied < 0 ? errno : EIO);
    done += copied;
  }
}

}  // namespace

std::string PartialCopyPath(const std::string& copy_path) { return copy_path + ".part"; }

void TakePageCopy(const std::string& database, const Credentials& credentials, const std::string& copy_path) {
  const std::filesystem::path file = DatabaseString::Parse(database).path;
  const std::filesystem::path copy = copy_path, partial = PartialCopyPath(copy_path);
  std::error_code ignored;
  // A cut copy, or a link planted in its place, goes first; the copy is made anew, never through a link.
  std::filesystem::remove(partial, ignored);
  bool locked = false;
  try {
    const Descriptor out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                static_cast<mode_t>(os::kPersonalFile)));
    if (out.get() < 0) ThrowCopyFailure(database, "не удалось создать", partial, errno);
    if (::fchmod(out.get(), static_cast<mode_t>(os::kPersonalFile)) != 0)
      ThrowCopyFailure(database, "не удалось сделать только для владельца", partial, errno);
    // Under the lock the file stays as it is, every write going into the difference file.
    const auto size = static_cast<off_t>(std::filesystem::file_size(file));
    if (const int error = ::posix_fallocate(out.get(), 0, size + kLockRoom); error != 0)
      ThrowCopyFailure(database, "не удалось записать", partial, error);
    if (::ftruncate(out.get(), size) != 0) ThrowCopyFailure(database, "не удалось записать", partial, errno);
    BeginBackupLock(database, credentials);
    locked = true;
    // Another workstation may have grown the file between its measure above and the lock: the copy takes
    // the file as the lock holds it, its few pages more written without room set aside.
    const auto locked_size = static_cast<off_t>(std::filesystem::file_size(file));
    if (locked_size != size && ::ftruncate(out.get(), locked_size) != 0)
      ThrowCopyFailure(database, "не удалось записать", partial, errno);
    {
      const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
      if (in.get() < 0) ThrowCopyFailure(database, "не удалось прочитать", file, errno);
      CopyBytes(in.get(), out.get(), locked_size, database, partial);
    }
    if (::fsync(out.get()) != 0) ThrowCopyFailure(database, "не удалось записать", partial, errno);
    EndBackupLock(database, credentials);
    locked = false;
    std::filesystem::rename(partial, copy);
  } catch (const std::exception&) {
    // The room first: ending the lock merges the difference file back, which may need it.
    std::filesystem::remove(partial, ignored);
    if (locked) {
      try {
        EndBackupLock(database, credentials);
      } catch (const std::exception& held) {
        // Ended at the next start or before the next copy; the copy's own failure is what the caller tells.
        std::cerr << "tarvelon: the backup lock on " << database << " stays until the next start: " << held.what()
                  << '\n';
      }
    }
    throw;
  }
  os::SyncFolder(copy.parent_path());
}

}  // namespace tv::sql
