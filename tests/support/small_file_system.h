#pragma once
// A tmpfs of a few megabytes mounted over a temporary folder of the test's, for tests of a full disk;
// unmounted when it goes. Mounting needs root: a test skips itself when Mounted() is false.

#include <filesystem>

#include "support/temp_dir.h"

namespace tv::test {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(int megabytes, bool read_only = false);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return dir_.Path(); }

  // Fills the file system up to `leave` bytes with a file of its own (gtest failures when it cannot).
  void Fill(unsigned long leave);
  void Free();

 private:
  std::filesystem::path Ballast() const { return Path() / "ballast"; }
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace tv::test
