#include "platform/os/whole_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/os/full_disk.h"

namespace tv::os {
namespace {

// A temporary file's name: the file's, kTemporaryMark, and kSuffixLength of kSuffixDigits.
constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kSuffixLength = 12;
constexpr std::string_view kSuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string RandomSuffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kSuffixDigits.size() - 1);
  std::string suffix;
  for (size_t i = 0; i < kSuffixLength; ++i) suffix += kSuffixDigits[pick(generator)];
  return suffix;
}

bool WriteAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // nothing taken for want of room
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder a file's name is looked up in: its parent, or the working folder for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The longest name, in bytes, that the file system of `folder` takes; NAME_MAX where it does not say.
size_t LongestName(const std::filesystem::path& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
}

std::string LongNameWords(const std::filesystem::path& folder) {
  return "имя файла длиннее " + std::to_string(LongestName(folder)) + " байт";
}

// A fresh name beside `file`: its own name and a random suffix, or the suffix alone (a hidden name) where
// the two together are longer than the folder takes.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  const std::string suffix = kTemporaryMark + RandomSuffix();
  const std::string name = file.filename().string() + suffix;
  return FolderOf(file) / (name.size() <= LongestName(FolderOf(file)) ? name : suffix);
}

// Why the write failed, in the operator's words; the C library's own (English) words go to the log.
std::string FailureWords(int error, const std::filesystem::path& file) {
  std::cerr << "writing " << file.string() << ": " << std::error_code(error, std::generic_category()).message() << '\n';
  const std::string folder = file.parent_path().string();
  switch (error) {
    case ENAMETOOLONG:
      return file.filename().string().size() > LongestName(FolderOf(file))
                 ? LongNameWords(FolderOf(file))
                 : "путь к файлу длиннее " + std::to_string(PATH_MAX) + " байт";
    case EISDIR: return "это папка";
    case ENOSPC:
    case EDQUOT: return FullDiskWords(folder);
    case ENOENT:
    case ENOTDIR: return "папки " + folder + " нет";
    case EACCES:
    case EPERM: return "нет прав на запись в папку " + folder;
    case EROFS: return "папка " + folder + " открыта только для чтения";
    case EIO: return "ошибка чтения или записи диска";
    default: return "системная ошибка " + std::to_string(error);
  }
}

}  // namespace

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::filesystem::perms mode) {
  const auto bits = static_cast<mode_t>(mode);
  std::filesystem::path temporary;
  int fd = -1;
  // A name someone else holds (a link planted there included) is passed over for a fresh one. The file is
  // locked while it is written (see RemoveLeftTemporaries); one removed before the lock was had is gone
  // from the folder and is passed over too.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryBeside(file);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
    if (fd < 0 && errno != EEXIST) break;
    struct stat st {};
    if (fd >= 0 && (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) throw WholeFileError(file, FailureWords(errno, file));
  bool ok = ::fchmod(fd, bits) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  // Renamed while still locked: closing first would let a start take it for a leftover in between.
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) ::unlink(temporary.c_str());
  if (::close(fd) != 0 && ok) {
    // The data were synced before the rename: a failing close loses nothing of them.
    std::cerr << "closing " << file.string() << ": " << std::error_code(errno, std::generic_category()).message()
              << '\n';
  }
  if (!ok) throw WholeFileError(file, FailureWords(error, file));
}

void RemoveLeftTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + kTemporaryMark;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix) ||
        name.find_first_not_of(kSuffixDigits, prefix.size()) != std::string::npos)
      continue;
    // Only a file nobody writes: a writer holds its lock until the file has its name.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(entry.path().c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

std::string UnsavableNameReason(const std::filesystem::path& file) {
  if (file.filename().string().size() > LongestName(FolderOf(file))) return LongNameWords(FolderOf(file));
  std::error_code ec;
  if (file.filename().empty() || std::filesystem::is_directory(file, ec)) return file.string() + " — это папка";
  return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string ReadSettingsFile(const std::filesystem::path& file, size_t largest) {
  const auto fail = [&](int error) { return std::system_error(error, std::generic_category(), file.string()); };
  // Opened without waiting: a FIFO opened for reading would otherwise block here until a writer comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw fail(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw fail(errno);
  if (S_ISDIR(st.st_mode)) throw fail(EISDIR);
  if (!S_ISREG(st.st_mode)) throw fail(EINVAL);
  if (static_cast<unsigned long long>(st.st_size) > largest) throw fail(EFBIG);
  // tarvelon.ini holds passwords: the bytes are read into room made once, and the buffer they pass through
  // is wiped (the caller wipes what it is given, see SecretText).
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[4096];
  struct Wiper {
    char* bytes;
    size_t size;
    ~Wiper() { sodium_memzero(bytes, size); }
  } wiper{buffer, sizeof buffer};
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fail(errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > largest) throw fail(EFBIG);  // grown since it was measured
  }
  return bytes;
}

std::string SettingsFileFailure(const std::system_error& e) {
  switch (e.code().value()) {
    case ENOENT: return "файл не найден";
    case EINVAL: return "это не обычный файл";
    case EFBIG: return "файл больше " + std::to_string(kLargestSettingsFile / 1024) + " КБ";
    case EACCES:
    case EPERM: return "нет прав на чтение";
    case EISDIR: return "это папка";
    default: return "ошибка чтения (код " + std::to_string(e.code().value()) + ")";
  }
}

bool RestrictTo(const std::filesystem::path& file, std::filesystem::perms mode) {
  // Through a descriptor opened without following a link, so a link put in its place changes nothing.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace tv::os
