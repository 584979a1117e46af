// The test run's one warm LibreOffice, started and stopped by ctest around the tests that convert:
//   office_listener start STATE_DIR PIPE   starts LibreOffice listening on PIPE in a process of its own,
//                                          which outlives this one, and notes that process in STATE_DIR;
//   office_listener stop STATE_DIR         ends it and LibreOffice with it.
// The tests attach to it through TARVELON_OFFICE_PIPE; a conversion that finds nothing there starts a
// LibreOffice of its own, so a test run by hand needs no listener.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/office/libreoffice.h"

namespace {

// A listener left behind by a run that never reached its end stops on its own after this.
constexpr std::time_t kLifetimeSeconds = 4 * 60 * 60;
constexpr const char* kName = "office_listener";

std::filesystem::path PidFile(const std::filesystem::path& state) { return state / "office_listener.pid"; }

// The process noted in the state folder, when it is still a listener (not ended, not a reused id).
pid_t RunningListener(const std::filesystem::path& state) {
  pid_t pid = 0;
  std::ifstream(PidFile(state)) >> pid;
  if (pid <= 0) return 0;
  std::string comm, stat;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), comm);
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
  const size_t paren = stat.rfind(')');
  const bool zombie = paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
  return comm == kName && !zombie ? pid : 0;
}

int Stop(const std::filesystem::path& state) {
  if (pid_t pid = RunningListener(state)) {
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (RunningListener(state) != 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (RunningListener(state) != 0) kill(pid, SIGKILL);
  }
  std::error_code ec;
  std::filesystem::remove(PidFile(state), ec);
  return 0;
}

// The listener's own process: LibreOffice up, the word to the starter, then a wait for the stop.
[[noreturn]] void Serve(const std::string& pipe, int report) {
  setsid();
  int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  tv::office::LibreOffice office;
  office.ListenOn(pipe);
  std::string word = "ok\n";
  try {
    office.Start();
  } catch (const std::exception& e) {
    word = std::string(e.what()) + "\n";
  }
  // Blocked only now, so that LibreOffice and its bridge do not inherit the mask.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  if (write(report, word.data(), word.size()) < 0) _exit(1);
  close(report);
  if (word == "ok\n") {
    timespec lifetime{kLifetimeSeconds, 0};
    while (sigtimedwait(&stops, nullptr, &lifetime) < 0 && errno == EINTR) {
    }
    office.Stop();
  }
  _exit(0);
}

int Start(const std::filesystem::path& state, const std::string& pipe) {
  std::filesystem::create_directories(state);
  Stop(state);  // one left by an interrupted run
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::cerr << "pipe: " << std::strerror(errno) << '\n';
    return 1;
  }
  pid_t pid = fork();
  if (pid < 0) {
    std::cerr << "fork: " << std::strerror(errno) << '\n';
    return 1;
  }
  if (pid == 0) {
    close(fds[0]);
    Serve(pipe, fds[1]);
  }
  close(fds[1]);
  std::string word;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') word += c;
  close(fds[0]);
  if (word != "ok") {
    std::cerr << "LibreOffice did not start: " << word << '\n';
    return 1;
  }
  std::ofstream(PidFile(state)) << pid << '\n';
  std::cout << "LibreOffice listens on pipe " << pipe << " (process " << pid << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "start" && argc == 4) return Start(argv[2], argv[3]);
  if (command == "stop" && argc == 3) return Stop(argv[2]);
  std::cerr << "usage: office_listener start STATE_DIR PIPE | stop STATE_DIR\n";
  return 2;
}
