#include "platform/os/detached_process.h"

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tv::os {

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args) {
  return StartDetachedFailure(program, args).empty();
}

std::string StartDetachedFailure(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> strings{program.string()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::string path = program.string();
  if (access(path.c_str(), X_OK) != 0) return std::strerror(errno);
  // The program's exec failure comes back through a pipe that a successful exec closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);
  // Everything the children need is prepared before fork: between fork and exec only async-signal-safe
  // calls are made. The window holds SIGTERM blocked in all its threads; the program started gets every
  // signal open again.
  sigset_t none;
  sigemptyset(&none);
  pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return std::strerror(error);
  }
  if (child == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) {
      // The report end becomes descriptor 3, still closed by exec; every other one above 2 goes.
      if (report[1] != 3) {
        dup2(report[1], 3);
        fcntl(3, F_SETFD, FD_CLOEXEC);
      }
      close_range(4, ~0U, 0);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execv(path.c_str(), argv.data());
      const int error = errno;
      [[maybe_unused]] ssize_t written = write(3, &error, sizeof error);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_error = 0;
  ssize_t got;
  while ((got = read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "fork failed";
  if (got == static_cast<ssize_t>(sizeof exec_error)) return std::strerror(exec_error);
  return {};
}

std::optional<std::filesystem::path> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string_view folders = path;
  while (true) {
    const size_t end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    if (!folder.empty()) {
      std::filesystem::path candidate = std::filesystem::path(folder) / name;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (end == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(end + 1);
  }
}

}  // namespace tv::os
