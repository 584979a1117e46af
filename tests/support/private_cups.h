#pragma once
// A CUPS scheduler of the test's own: its files in a temporary folder, two printers whose output lands
// in files (the default "office" and a second one, "receipts"), reached through CUPS_SERVER. Stopped by
// its process id.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tv::test {

// Points this process's CUPS clients (libcups and child processes) at a server until it ends.
class CupsServerScope {
 public:
  explicit CupsServerScope(const std::string& server);
  ~CupsServerScope();
  CupsServerScope(const CupsServerScope&) = delete;
  CupsServerScope& operator=(const CupsServerScope&) = delete;
};

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Empty when the scheduler could not be started; the reason is in Error().
  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  static constexpr const char* kDefaultPrinter = "office";
  static constexpr const char* kSecondPrinter = "receipts";
  // Where a printer writes each job (the last one only); waits up to timeout_s for a complete file.
  std::filesystem::path Output(const std::string& printer = kDefaultPrinter) const {
    return dir_.Path() / "out" / (printer + ".pdf");
  }
  bool WaitForOutput(int timeout_s, const std::string& printer = kDefaultPrinter) const;
  // Each job a printer has finished, in the order of their numbers (Output above is the last of them).
  // A test of several jobs waits for all of them: Output is replaced under it while the others come.
  std::vector<std::filesystem::path> Outputs(const std::string& printer = kDefaultPrinter) const;
  bool WaitForOutputs(size_t count, int timeout_s, const std::string& printer = kDefaultPrinter) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string error_;
  std::optional<CupsServerScope> server_;
};

}  // namespace tv::test
