/*
 * Builds and runs a CUPS scheduler private to one test. The constructor lays out a server root in
 * a temporary folder: work folders, a shell backend, cupsd.conf, cups-files.conf, and
 * printers.conf with two printers that print to files. It then spawns cupsd in the foreground on a
 * Unix socket and polls that socket until it accepts. Only then is the CupsServerScope made,
 * pointing libcups and child processes at the socket; each failure before that leaves a reason in
 * error_ and no scope. The destructor stops the process, and the wait methods poll the out folder
 * every 50 ms.
 */
#include "support/private_cups.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace tv::test {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// A backend that copies the job into a file of its own beside the one its device URI names ("office.pdf":
// "office-7.pdf" for job 7), then over that one: each file appears complete, at once.
constexpr const char* kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file tofile "Unknown" "Copy to a file"'; exit 0; }
target="${DEVICE_URI#tofile:}"
job="${target%.pdf}-$1.pdf"
if [ -n "$6" ]; then cat "$6" > "$job.part"; else cat > "$job.part"; fi
mv "$job.part" "$job"
cp "$job" "$target.part"
mv "$target.part" "$target"
)";

// Creates or truncates the file and writes the text exactly as given.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Readiness probe: true when a stream connection to the socket succeeds. If socket() fails,
// connect on -1 fails too, so the answer is false. The path is cut to leave room for the
// terminating zero, which addr{} already holds.
bool Accepts(const std::string& socket_path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace

// The third argument of setenv replaces any CUPS_SERVER already in the environment.
CupsServerScope::CupsServerScope(const std::string& server) {
  // The environment reaches child processes; libcups itself keeps the server it read first, so it is told.
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
}

// Clears both rather than restoring an earlier value; cupsSetServer(nullptr) sends libcups back to
// its default lookup.
CupsServerScope::~CupsServerScope() {
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

PrivateCups::PrivateCups() {
  if (access(kCupsd, X_OK) != 0) {
    error_ = "cupsd is not installed (package cups-daemon)";
    return;
  }
  const auto& d = dir_.Path();
  for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out", "bin/backend"}) std::filesystem::create_directories(d / sub);
  chmod((d / "out").c_str(), 0777);  // the backend runs as the scheduler's unprivileged user
  // Lets the scheduler's unprivileged user pass through the root to reach out/ and the backend.
  chmod(d.c_str(), 0755);
  // ServerBin is root/bin, so the scheduler looks for its helper programs in bin/daemon; the link
  // keeps the system ones while bin/backend holds only tofile.
  std::filesystem::create_directory_symlink("/usr/lib/cups/daemon", d / "bin" / "daemon");
  Write(d / "bin" / "backend" / "tofile", kBackend);
  chmod((d / "bin" / "backend" / "tofile").c_str(), 0755);
  std::string socket_path = (d / "cups.sock").string();
  // The scheduler listens only on the socket, with browsing, the web interface and authentication
  // off, and every operation allowed.
  Write(d / "cupsd.conf", "Listen " + socket_path + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
  std::string root = d.string();
  // Every path the scheduler writes lies under the root; only DataDir points at the system's
  // shared data.
  Write(d / "cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root + "/tmp\nCacheDir " +
                                   root + "/cache\nStateDir " + root + "/state\nAccessLog " + root + "/log/access_log\nErrorLog " +
                                   root + "/log/error_log\nPageLog " + root + "/log/page_log\nPrintcap " + root +
                                   "/printcap\nSandboxing Relaxed\nServerBin " + root + "/bin\nDataDir /usr/share/cups\n");
  // For "office" this yields "<DefaultPrinter office>" with "DeviceURI
  // tofile:<root>/out/office.pdf"; the backend strips "tofile:" to find its target.
  auto printer = [&](const std::string& tag, const std::string& name) {
    return "<" + tag + " " + name + ">\nInfo Test printer\nDeviceURI tofile:" + Output(name).string() +
           "\nState Idle\nAccepting Yes\nShared No\n</" + tag + ">\n";
  };
  Write(d / "printers.conf", printer("DefaultPrinter", kDefaultPrinter) + printer("Printer", kSecondPrinter));

  std::string conf = (d / "cupsd.conf").string(), files = (d / "cups-files.conf").string();
  // With -f cupsd stays in the foreground, so pid_ is the scheduler itself and the destructor's
  // SIGTERM and waitpid reach it.
  const char* argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // All three standard streams go to /dev/null, so the scheduler prints nothing into the test's
  // output.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // posix_spawn returns its error number instead of setting errno, hence strerror(rc). The child
  // inherits this process's environment.
  int rc = posix_spawn(&pid_, kCupsd, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // Keeps Running() false and stops the destructor from signalling.
    pid_ = -1;
    error_ = std::string("cupsd did not start: ") + std::strerror(rc);
    return;
  }
  // Up to 200 tries 50 ms apart, about 10 seconds in all.
  for (int i = 0; i < 200 && !Accepts(socket_path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Probes once more because the loop may have ended by its count.
  if (!Accepts(socket_path)) {
    error_ = "cupsd does not answer on " + socket_path;
    return;
  }
  server_.emplace(socket_path);
}

PrivateCups::~PrivateCups() {
  // Also true when the socket never answered, so a started but silent scheduler is still stopped
  // and reaped.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

// Makes timeout_s × 20 polls of 50 ms, so 3 gives 60 polls, about 3 s; zero or less returns false
// without looking. Existence is enough because the backend moves the finished file into place.
bool PrivateCups::WaitForOutput(int timeout_s, const std::string& printer) const {
  for (int i = 0; i < timeout_s * 20; ++i) {
    if (std::filesystem::exists(Output(printer))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::vector<std::filesystem::path> PrivateCups::Outputs(const std::string& printer) const {
  std::vector<std::pair<int, std::filesystem::path>> jobs;
  const std::string prefix = printer + "-";
  std::error_code ec;
  // A missing out folder sets ec and yields no entries, so the result is an empty vector.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() / "out", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind at 0 tests for the prefix. "office.pdf" and "office-7.pdf.part" both fail here.
    if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".pdf") continue;
    // Drops the prefix and the 4 characters of ".pdf": "office-12.pdf" gives "12".
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
      jobs.emplace_back(std::stoi(number), entry.path());
  }
  // Sorting by number puts job 10 after job 9, where name order would put it before.
  std::sort(jobs.begin(), jobs.end());
  std::vector<std::filesystem::path> files;
  for (auto& job : jobs) files.push_back(job.second);
  return files;
}

// Rereads the folder on each poll; a count of 0 succeeds on the first poll when timeout_s is
// positive.
bool PrivateCups::WaitForOutputs(size_t count, int timeout_s, const std::string& printer) const {
  for (int i = 0; i < timeout_s * 20; ++i) {
    if (Outputs(printer).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace tv::test
