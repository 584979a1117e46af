// Every test and benchmark process keeps the embedded Firebird engine's lock and shared-memory files in a
// folder of its own instead of the machine-wide one. A process that dies holding one of the engine's
// shared mutexes (a test killed by its timeout, a test that kills a program on purpose) then stalls only
// itself, not every Firebird process started after it. Child processes (the driver, the database tool, a
// test's own Firebird server) inherit the folder, so they share databases with the process that started
// them as they would share the machine-wide folder.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class FirebirdLockFolder {
 public:
  FirebirdLockFolder() {
    if (getenv("FIREBIRD_LOCK") != nullptr) return;  // chosen by the process that started this one
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tarvelon-fblock-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    setenv("FIREBIRD_LOCK", path_.c_str(), 1);
  }
  ~FirebirdLockFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FirebirdLockFolder(const FirebirdLockFolder&) = delete;
  FirebirdLockFolder& operator=(const FirebirdLockFolder&) = delete;

 private:
  std::string path_;
};

const FirebirdLockFolder folder;

}  // namespace
