/*
 * Mounts a size-limited tmpfs over a temporary folder for full-disk tests. Fill takes the free
 * space with a preallocated ballast file, and Free deletes it.
 */
#include "support/small_file_system.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace tv::test {

SmallFileSystem::SmallFileSystem(int megabytes, bool read_only) {
  const std::string options = "size=" + std::to_string(megabytes) + "m";
  // Fails without root; mounted_ stays false and the destructor leaves the folder alone.
  mounted_ = ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", read_only ? MS_RDONLY : 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH unmounts even while files on it are still open.
  if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
}

void SmallFileSystem::Fill(unsigned long leave) {
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(Path().c_str(), &fs), 0);
  // Space free to unprivileged writers: free blocks times fragment size.
  const unsigned long available = fs.f_bavail * fs.f_frsize;
  const int fd = ::open(Ballast().c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // When leave is at or above that space, the ballast stays empty.
  if (available > leave) {
    EXPECT_EQ(::posix_fallocate(fd, 0, static_cast<off_t>(available - leave)), 0);
  }
  ::close(fd);
}

void SmallFileSystem::Free() { std::filesystem::remove(Ballast()); }

}  // namespace tv::test
