#pragma once
// A CUPS scheduler of the test's own: its files in a temporary folder, one default printer whose
// output lands in a file, reached through CUPS_SERVER. Stopped by its process id.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tv::test {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Empty when the scheduler could not be started; the reason is in Error().
  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  // Where the default printer writes each job; waits up to timeout_s for a complete file.
  std::filesystem::path Output() const { return dir_.Path() / "out" / "printed.pdf"; }
  bool WaitForOutput(int timeout_s) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tv::test
