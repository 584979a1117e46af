#pragma once
// One running copy of the program per user. The mark is an flock on a file in the user's runtime folder:
// the kernel drops it when the process ends in any way, so a crashed copy leaves nothing behind, and it
// is not handed down to programs this one starts.

#include <filesystem>
#include <string>
#include <string_view>

namespace tv::os {

inline constexpr std::string_view kInstanceName = "TARVELON";

class SingleInstance {
 public:
  // Takes the mark for `name` in `folder` (by default the user's runtime folder, else the temporary one).
  explicit SingleInstance(std::string_view name = kInstanceName, std::filesystem::path folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another running process holds the mark: this one should end silently. When the mark
  // cannot be set up at all (no writable folder), the program is let run: true.
  bool IsFirst() const { return first_; }
  const std::filesystem::path& LockFile() const { return lock_file_; }

  // $XDG_RUNTIME_DIR when it is a folder, else the system's temporary folder.
  static std::filesystem::path DefaultFolder();

 private:
  std::filesystem::path lock_file_;
  int fd_ = -1;
  bool first_ = true;
};

}  // namespace tv::os
