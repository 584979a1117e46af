/*
 * Decides whether an account could alter a file by walking from the file up through its folders
 * with lstat and judging owners and mode bits. ChangeableBy normalises the path, judges it as
 * written and, if that finds nothing, judges the canonical path its links resolve to.
 * Account::Running collects the effective uid and groups that the checks compare against.
 * InUserNamespace reads /proc/self/uid_map and passes it to IdentityUidMap.
 */
#include "platform/os/changeable_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/text/text.h"

namespace tv::os {

namespace {

namespace fs = std::filesystem;

bool Owns(const Account& a, const struct stat& st) { return a.uid != 0 && st.st_uid == a.uid; }

// A link's own mode means nothing: it is changed only by replacing it through its folder.
bool MayWrite(const Account& a, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return false;
  if (Owns(a, st) || (st.st_mode & S_IWOTH) != 0) return true;
  return (st.st_mode & S_IWGRP) != 0 && std::find(a.groups.begin(), a.groups.end(), st.st_gid) != a.groups.end();
}

// Walks the path from the file up to the root; the first part that lets the account change the file.
std::optional<fs::path> ChangeableAlong(const fs::path& file, const Account& a) {
  struct stat entry {};
  // A file that lstat cannot examine is returned as changeable.
  if (::lstat(file.c_str(), &entry) != 0 || MayWrite(a, entry)) return file;
  // The loop stops once below reaches the root. For /a/b/f the folders judged are /a/b, then /a,
  // then /.
  for (fs::path below = file, folder = file.parent_path(); !below.relative_path().empty();
       below = folder, folder = folder.parent_path()) {
    struct stat dir {};
    if (::lstat(folder.c_str(), &dir) != 0) return folder;
    // In a sticky folder, only the folder's owner or the entry's owner may rename the entry; entry
    // is the step just below this folder.
    const bool sticky_guard = (dir.st_mode & S_ISVTX) != 0 && !Owns(a, dir) && !Owns(a, entry);
    if (MayWrite(a, dir) && !sticky_guard) return folder;
    // The next folder up is judged with this folder as its entry.
    entry = dir;
  }
  return std::nullopt;
}

}  // namespace

Account Account::Running() {
  Account a;
  a.uid = ::geteuid();
  a.groups.push_back(::getegid());
  // The first call only counts the groups; the second may return fewer if they changed in between,
  // so only the first got are kept.
  const int n = ::getgroups(0, nullptr);
  if (n > 0) {
    std::vector<gid_t> more(static_cast<size_t>(n));
    const int got = ::getgroups(n, more.data());
    if (got > 0) a.groups.insert(a.groups.end(), more.begin(), more.begin() + got);
  }
  return a;
}

std::optional<fs::path> ChangeableBy(const fs::path& file, const Account& account) {
  std::error_code ec;
  // lexically_normal removes ".." without following links; the links are judged through canonical
  // below.
  const fs::path given = fs::absolute(file, ec).lexically_normal();
  if (ec) return file;
  if (auto part = ChangeableAlong(given, account)) return part;
  const fs::path real = fs::canonical(given, ec);
  if (ec) return file;
  // A canonical path equal to the given one means no links were followed, so the answer is already
  // known.
  return real == given ? std::nullopt : ChangeableAlong(real, account);
}

bool IdentityUidMap(std::string_view map) {
  // One line, "first-inside first-outside count": 0 0 4294967295, every uid itself.
  std::uint64_t numbers[3] = {};
  std::string_view rest = text::Trim(map);
  // from_chars does not skip leading blanks, so each number is trimmed first.
  for (std::uint64_t& n : numbers) {
    rest = text::Trim(rest);
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
  }
  // Anything after the third number, such as a second line, fails the check; 4294967295 covers the
  // full 32-bit uid range.
  return rest.empty() && numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 4294967295u;
}

bool InUserNamespace() {
  const int fd = ::open("/proc/self/uid_map", O_RDONLY | O_CLOEXEC);
  // A map that cannot be opened counts as a namespace, so ChangeableBy is not relied on.
  if (fd < 0) return true;
  struct statfs fs {};
  char buffer[512];
  ssize_t n = -1;
  // The map is read only from a real proc filesystem; otherwise n stays -1 and the result is true.
  if (::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return n <= 0 || !IdentityUidMap(std::string_view(buffer, static_cast<size_t>(n)));
}

}  // namespace tv::os
