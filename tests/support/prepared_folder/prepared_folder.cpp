#include "support/prepared_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// A short name that stays the same for the same text from run to run (FNV-1a).
std::string PreparedFolderName(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// What the folder's content depends on besides the code of `make`: the files that hold that code and the day
// (a folder may carry today's date in its rows).
std::string PreparedFolderStamp(const std::vector<fs::path>& made_by) {
  std::string text;
  for (const fs::path& file : made_by) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0)
      throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
    text += file.string() + ' ' + std::to_string(st.st_ino) + ' ' + std::to_string(st.st_size) + ' ' +
            std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + '\n';
  }
  const time_t now = time(nullptr);
  struct tm day {};
  localtime_r(&now, &day);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &day);
  return PreparedFolderName(text + date);
}

// One process at a time makes a kind's folder; the others wait for it instead of making it too.
class PreparedFolderLock {
 public:
  explicit PreparedFolderLock(const fs::path& file) : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd_);
      throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
    }
  }
  ~PreparedFolderLock() { close(fd_); }
  PreparedFolderLock(const PreparedFolderLock&) = delete;
  PreparedFolderLock& operator=(const PreparedFolderLock&) = delete;

 private:
  int fd_;
};

// Folders of earlier builds or days go once they are an hour old: a test process that started before the
// new one was made may still be copying from its own.
void RemoveStalePreparedFolders(const fs::path& kind_dir, const fs::path& keep) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& entry : fs::directory_iterator(kind_dir, ec)) {
    if (entry.path() == keep || !entry.is_directory(ec)) continue;
    const auto written = entry.last_write_time(ec);
    if (!ec && now - written > std::chrono::hours(1)) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

fs::path PreparedFolder(const std::string& kind, const MakeFolder& make) {
  return PreparedFolder(kind, {fs::read_symlink("/proc/self/exe")}, make);
}

fs::path PreparedFolder(const std::string& kind, const std::vector<fs::path>& made_by, const MakeFolder& make) {
  const std::string program = made_by.empty() ? std::string("folder") : made_by.front().filename().string();
  const fs::path kind_dir = fs::path(TARVELON_TEST_FOLDERS) / (program + '-' + PreparedFolderName(kind));
  const fs::path folder = kind_dir / PreparedFolderStamp(made_by);
  if (fs::is_directory(folder)) return folder;

  fs::create_directories(kind_dir);
  PreparedFolderLock lock(kind_dir / "lock");
  if (fs::is_directory(folder)) return folder;  // made while this process waited
  // Made under another name and renamed when complete, so that a folder found is always whole.
  const fs::path making = fs::path(folder.string() + ".making");
  fs::remove_all(making);
  fs::create_directory(making);
  try {
    make(making);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(making, ec);
    throw;
  }
  fs::rename(making, folder);
  RemoveStalePreparedFolders(kind_dir, folder);
  return folder;
}

}  // namespace tv::test
