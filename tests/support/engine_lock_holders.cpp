/*
 * Finds which processes hold files under a folder open by reading the fd links of each numeric
 * /proc entry, and which kernel lock records name those files by matching inodes in /proc/locks.
 * HeldFiles does the scan that both the holder lines and the wait use. The wait has it skip this
 * process, so the test's own open files cannot keep it waiting. Nothing is cached: every call
 * rereads /proc.
 */
#include "support/engine_lock_holders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

namespace tv::test {
namespace {

// The arguments in cmdline are separated by NUL bytes. Turning them into spaces and trimming the
// tail gives one printable line, which is empty when the file can't be read.
std::string CommandLine(const std::filesystem::path& process) {
  std::ifstream in(process / "cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == '\0') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The held files of the folder by process id; this process's own are left out when `others_only`.
std::map<std::string, std::vector<std::string>> HeldFiles(const std::filesystem::path& folder, bool others_only) {
  std::error_code ec;
  // Canonicalising the folder and adding a slash lets the prefix match the resolved paths the
  // links point to, and keeps a sibling folder whose name merely starts the same from matching.
  const std::string prefix = std::filesystem::weakly_canonical(folder, ec).string() + "/";
  const std::string self = std::to_string(::getpid());
  std::map<std::string, std::vector<std::string>> held;
  for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = process.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos || (others_only && pid == self)) continue;
    std::error_code gone;
    // A process that exits or can't be read yields no entries, and the error is dropped. A pid
    // gets a map entry only once a file matches, so no list is empty.
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", gone)) {
      std::error_code unread;
      const std::string target = std::filesystem::read_symlink(fd.path(), unread).string();
      if (!unread && target.starts_with(prefix)) held[pid].push_back(target.substr(prefix.size()));
    }
  }
  return held;
}

}  // namespace

std::vector<std::string> EngineLockHolders(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  for (const auto& [pid, files] : HeldFiles(folder, false)) {
    std::string line = pid + " (" + CommandLine(std::filesystem::path("/proc") / pid) + "):";
    for (const std::string& file : files) line += " " + file;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> EngineLockRecords(const std::filesystem::path& folder) {
  // /proc/locks names a file by its device and inode: "MAJOR:MINOR:INODE" in hexadecimal major and minor.
  std::map<std::string, std::string> by_inode;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) == 0) by_inode[std::to_string(st.st_ino)] = entry.path().filename().string();
  }
  std::vector<std::string> lines;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string field;
    // The loop leaves the sixth field in `field`. Only the part after its last colon, the inode,
    // is compared, so the device is not checked.
    for (int i = 0; i < 6 && fields >> field; ++i) {
    }
    const size_t colon = field.rfind(':');
    if (colon == std::string::npos) continue;
    if (const auto found = by_inode.find(field.substr(colon + 1)); found != by_inode.end())
      lines.push_back(line + "  " + found->second);
  }
  return lines;
}

std::string EngineLockReport(const std::filesystem::path& folder) {
  std::string text = "processes holding files of the engine's lock folder " + folder.string() + ":";
  for (const std::string& line : EngineLockHolders(folder)) text += "\n  " + line;
  text += "\n/proc/locks on them:";
  for (const std::string& line : EngineLockRecords(folder)) text += "\n  " + line;
  return text + "\n";
}

bool WaitForEngineLockHolders(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The scan runs before the time check, so even a zero limit looks once.
  while (!HeldFiles(folder, true).empty()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace tv::test
