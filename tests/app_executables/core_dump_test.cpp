// A program that has read the database login or the service password gives neither away through a core
// dump or another process of its account: each executable, running with core files allowed and sent
// SIGSEGV by its own account, leaves no core; and that account cannot read its environment or memory nor
// trace it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tv::app::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string FirstLine(const fs::path& file) {
  std::string line;
  std::getline(std::ifstream(file), line);
  return line;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program started as an operator would have it crash: core files allowed (RLIMIT_CORE unlimited), its
// working folder `folder`, where the system's "core" pattern puts the file. Standard input from `input`
// (else /dev/null), the output to files in the folder; `as`: another account to run under.
class CrashableProgram {
 public:
  CrashableProgram(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                   const fs::path& folder, int input = -1, std::optional<uid_t> as = std::nullopt)
      : out_(folder / "out.txt"), err_(folder / "err.txt") {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const size_t eq = entry.find('=');
      if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env) all[k] = v;
    std::vector<std::string> env_text, argv_text = command;
    for (const auto& [k, v] : all) env_text.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& e : env_text) envp.push_back(e.data());
    for (auto& a : argv_text) argv.push_back(a.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    const std::string dir = folder.string(), out = out_.string(), err = err_.string();
    pid_ = fork();
    if (pid_ != 0) return;
    // The child: only calls safe after a fork until the program runs.
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    const int in = input >= 0 ? input : open("/dev/null", O_RDONLY);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (setrlimit(RLIMIT_CORE, &unlimited) != 0 || chdir(dir.c_str()) != 0 || in < 0 || out_fd < 0 || err_fd < 0 ||
        dup2(in, STDIN_FILENO) < 0 || dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0)
      _exit(126);
    if (as && (setgroups(0, nullptr) != 0 || setresgid(*as, *as, *as) != 0 || setresuid(*as, *as, *as) != 0))
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ~CrashableProgram() {
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  CrashableProgram(const CrashableProgram&) = delete;
  CrashableProgram& operator=(const CrashableProgram&) = delete;

  pid_t Pid() const { return pid_; }
  // Polls until `ready` holds; false when the program ended or the minute passed first.
  bool WaitUntil(const std::function<bool()>& ready) {
    for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
      if (ready()) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // Sends SIGSEGV, as any process of the account may; the wait status.
  int Crash() {
    kill(pid_, SIGSEGV);
    kill(pid_, SIGCONT);  // one a tracer left stopped crashes too
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }
  std::string Out() const { return Slurp(out_); }
  std::string Err() const { return Slurp(err_); }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  fs::path out_, err_;
};

// What the system does with a crash: nothing to check when it writes no core of an ordinary process of
// this account (a hard limit of 0, a handler that drops them), or dumps even undumpable processes.
std::optional<std::string> WhyCoresCannotBeChecked(const fs::path& folder) {
  if (FirstLine("/proc/sys/fs/suid_dumpable") == "2")
    return "fs.suid_dumpable is 2: the kernel dumps every process, undumpable ones as root's files";
  CrashableProgram ordinary({"/bin/sleep", "60"}, {}, folder);
  // Crashed only once it is that program: a crash before would dump a copy of this test.
  if (!ordinary.WaitUntil([&] { return FirstLine("/proc/" + std::to_string(ordinary.Pid()) + "/comm") == "sleep"; }))
    return "/bin/sleep did not start";
  const int status = ordinary.Crash();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().starts_with("core")) fs::remove(entry.path());
  if (!WCOREDUMP(status))
    return "an ordinary program's crash wrote no core here (core_pattern \"" + FirstLine("/proc/sys/kernel/core_pattern") +
           "\")";
  return std::nullopt;
}

// The core files in a folder (a relative "core" pattern puts them in the crashed program's working folder).
std::vector<std::string> CoresIn(const fs::path& folder) {
  std::vector<std::string> cores;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().starts_with("core")) cores.push_back(entry.path().filename().string());
  return cores;
}

// Whether the process waits for a flock (a line "N: -> FLOCK ... PID ..." of /proc/locks).
bool WaitsForAFlock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string id, arrow, kind, advisory, mode;
    long owner = 0;
    fields >> id >> arrow >> kind >> advisory >> mode >> owner;
    if (arrow == "->" && kind == "FLOCK" && owner == pid) return true;
  }
  return false;
}

// Bytes standing in the pipe that `fd` writes to, not yet read.
int Unread(int fd) {
  int n = -1;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

class CoreDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::optional<std::string> why = WhyCoresCannotBeChecked(dir.Path())) GTEST_SKIP() << *why;
  }

  // A program folder with the demo's data, the service password 9481 in its tarvelon.ini.
  fs::path MakeFolder(const std::string& name) {
    const fs::path folder = dir.Path() / name;
    std::string err;
    EXPECT_EQ(RunToEnd(TARVELON_DB, {"create", folder.string(), "--accounts", "5"}, {}, dir.Path(), nullptr, &err), 0)
        << err;
    return folder;
  }

  // The program crashed where it stands: the crash is SIGSEGV's, and neither the system nor the
  // working folder holds a core of it.
  void ExpectNoCore(CrashableProgram& program, const fs::path& folder) {
    const int status = program.Crash();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status << "\n" << program.Err();
    EXPECT_FALSE(WCOREDUMP(status));
    EXPECT_EQ(CoresIn(folder), std::vector<std::string>{});
  }

  tv::test::TempDir dir;
};

TEST_F(CoreDumpTest, NoExecutableThatReadsASecretLeavesACoreWhenItCrashes) {
  {
    SCOPED_TRACE("tarvelon-db grant, the administrator's password read, the new one awaited");
    const fs::path folder = dir.Path() / "db";
    fs::create_directory(folder);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    CrashableProgram tool({TARVELON_DB, "grant", "127.0.0.1/1:/srv/DATA.FDB", "--user", "OPER"}, {}, folder,
                          pipe_fds[0]);
    close(pipe_fds[0]);
    ASSERT_EQ(write(pipe_fds[1], "adm1n-pass\n", 11), 11);
    EXPECT_TRUE(tool.WaitUntil([&] { return Unread(pipe_fds[1]) == 0; })) << tool.Err();
    ExpectNoCore(tool, folder);
    close(pipe_fds[1]);
  }
  {
    SCOPED_TRACE("tarvelon-drive, logged in with the service password, the script's next line awaited");
    const fs::path folder = MakeFolder("drive");
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    CrashableProgram drive({TARVELON_DRIVE, "--dir", folder.string(), "/dev/stdin"}, {}, folder, pipe_fds[0]);
    close(pipe_fds[0]);
    const std::string login = "wait idle\nkey Enter\ntype 9481\nkey Enter\nwait idle\nget polzovatel\n";
    ASSERT_EQ(write(pipe_fds[1], login.data(), login.size()), static_cast<ssize_t>(login.size()));
    EXPECT_TRUE(drive.WaitUntil([&] { return drive.Out() == "polzovatel=Vned\n"; })) << drive.Out() << drive.Err();
    ExpectNoCore(drive, folder);
    close(pipe_fds[1]);
  }
#ifdef TARVELON_WINDOW
  {
    SCOPED_TRACE("tarvelon, the window at its login");
    const fs::path folder = MakeFolder("window");
    const fs::path runtime = dir.Path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    CrashableProgram window({TARVELON_WINDOW, "--dir", folder.string()},
                            {{"XDG_RUNTIME_DIR", runtime.string()}, {"QT_QPA_PLATFORM", "offscreen"}}, folder);
    // Its one-copy lock is taken once its start has read the settings.
    EXPECT_TRUE(window.WaitUntil([&] { return fs::exists(runtime / ("TARVELON-" + std::to_string(getuid()) + ".lock")); }))
        << window.Err();
    ExpectNoCore(window, folder);
  }
#endif
  {
    SCOPED_TRACE("tarvelon-attach, waiting for the engine's start lock another program holds");
    const fs::path folder = MakeFolder("attach");
    const fs::path locks = dir.Path() / "locks";
    fs::create_directory(locks);
    const int held = open((locks / "fb_init").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    CrashableProgram attach({TARVELON_ATTACH, "SYSDBA", (folder / "DATA.FDB").string()},
                            {{"FIREBIRD_LOCK", locks.string()}}, folder);
    EXPECT_TRUE(attach.WaitUntil([&] { return WaitsForAFlock(attach.Pid()); })) << attach.Err();
    ExpectNoCore(attach, folder);
    close(held);
  }
}

// Another process of the account the program runs as (the operator's own, should she start it through sudo
// with a group that reads tarvelon.ini) reads neither its environment nor its memory, nor traces it.
TEST_F(CoreDumpTest, TheProgramsOwnAccountCannotTraceItOrReadItsMemory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another account";
  constexpr uid_t kOperator = 4242;
  // The tool copied where the account may run it: the build folder may lie where it cannot.
  fs::permissions(dir.Path(), fs::perms::all);
  const fs::path folder = dir.Path() / "operator";
  fs::create_directory(folder);
  ASSERT_EQ(chown(folder.c_str(), kOperator, kOperator), 0);
  const fs::path tool = dir.Path() / "tarvelon-db";
  fs::copy_file(TARVELON_DB, tool);
  fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  CrashableProgram program({tool.string(), "grant", "127.0.0.1/1:/srv/DATA.FDB", "--user", "OPER"}, {}, folder,
                           pipe_fds[0], kOperator);
  close(pipe_fds[0]);
  ASSERT_EQ(write(pipe_fds[1], "adm1n-pass\n", 11), 11);
  ASSERT_TRUE(program.WaitUntil([&] { return Unread(pipe_fds[1]) == 0; })) << program.Err();

  // What the operator's account gets: each attempt's errno, 0 where it succeeded.
  int answers[3] = {-1, -1, -1};
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t spy = fork();
  ASSERT_GE(spy, 0);
  if (spy == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kOperator, kOperator, kOperator) != 0 ||
        setresuid(kOperator, kOperator, kOperator) != 0)
      _exit(1);
    const std::string proc = "/proc/" + std::to_string(program.Pid());
    int got[3];
    for (int i = 0; i < 2; ++i) {
      const int fd = open((proc + (i == 0 ? "/environ" : "/mem")).c_str(), O_RDONLY);
      got[i] = fd >= 0 ? 0 : errno;
      if (fd >= 0) close(fd);
    }
    got[2] = ptrace(PTRACE_ATTACH, program.Pid(), nullptr, nullptr) == 0 ? 0 : errno;
    if (got[2] == 0) {
      // Let go once it has stopped, as a debugger would, so that it runs on to its crash.
      waitpid(program.Pid(), nullptr, __WALL);
      ptrace(PTRACE_DETACH, program.Pid(), nullptr, nullptr);
    }
    _exit(write(report[1], got, sizeof got) == static_cast<ssize_t>(sizeof got) ? 0 : 1);
  }
  close(report[1]);
  ASSERT_EQ(read(report[0], answers, sizeof answers), static_cast<ssize_t>(sizeof answers));
  close(report[0]);
  waitpid(spy, nullptr, 0);
  EXPECT_EQ(answers[0], EACCES) << "/proc/PID/environ";
  EXPECT_EQ(answers[1], EACCES) << "/proc/PID/mem";
  EXPECT_EQ(answers[2], EPERM) << "ptrace attach";
  ExpectNoCore(program, folder);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace tv::app::test
