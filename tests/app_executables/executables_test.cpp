// The executables as an operator meets them: a program folder with Russian letters in its path under the
// C locale, the connection panel when the databases have moved, a reconnect typed in, and one running
// copy of the window's program at a time.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "child.h"
#include "platform/text/text.h"
#include "support/temp_dir.h"

namespace tv::app::test {
namespace {

using namespace std::chrono_literals;

// Without a locale the program must still open databases whose paths hold Russian letters.
const std::map<std::string, std::string> kCLocale = {{"LC_ALL", "C"}, {"LANG", "C"}};

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a window needs to start in a test: a program folder, a private runtime folder for its instance lock
// (owner only, as the lock requires), an offscreen screen, and where that lock will be.
struct WindowSetup {
  std::filesystem::path folder;
  std::map<std::string, std::string> env;
  std::filesystem::path lock;
};

class ExecutablesTest : public ::testing::Test {
 protected:
  // A program folder made by the database tool.
  std::filesystem::path MakeFolder(const std::string& name) {
    const std::filesystem::path folder = dir.Path() / name;
    std::string err;
    EXPECT_EQ(RunToEnd(TARVELON_DB, {"schema", folder.string()}, kCLocale, dir.Path(), nullptr, &err), 0) << err;
    return folder;
  }
  // Runs a driver script in the folder, with the drive's own options before it; returns what it printed, or
  // "FAILED: ..." with its errors.
  std::string Drive(const std::filesystem::path& folder, const std::string& script,
                    std::vector<std::string> options = {}) {
    const std::filesystem::path file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    for (const std::string& word : {std::string("--dir"), folder.string(), file.string()}) options.push_back(word);
    std::string out, err;
    const int rc = RunToEnd(TARVELON_DRIVE, options, kCLocale, dir.Path(), &out, &err);
    return rc == 0 ? out : "FAILED: " + std::to_string(rc) + " " + err;
  }
  // A program folder "program" and what a window started on it needs.
  WindowSetup WindowSetupIn() {
    const std::filesystem::path runtime = dir.Path() / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return {MakeFolder("program"),
            {{"XDG_RUNTIME_DIR", runtime.string()}, {"QT_QPA_PLATFORM", "offscreen"}},
            runtime / ("TARVELON-" + std::to_string(getuid()) + ".lock")};
  }
  tv::test::TempDir dir;
};

TEST_F(ExecutablesTest, ARussianFolderOpensUnderTheCLocaleAndEscLeavesSixLines) {
  const std::filesystem::path folder = MakeFolder("Водоканал Заречье");
  EXPECT_EQ(Drive(folder, "wait idle\nshow Image362\nfocused\nshow Label2\nkey Esc\n"),
            "Image362.Visible=False\nEdit23\nLabel2.Text=TARVELON 11.17 FB 3.0\n");
  const std::string conn = text::FromCp1251(ReadBytes(folder / "conn.txt"));
  const std::string db = (folder / "DATA.FDB").string();
  EXPECT_EQ(conn, "\r\n" + db + "\r\n" + db + "\r\n0\r\n0\r\n0\r\n");
}

TEST_F(ExecutablesTest, AScriptThroughAPipeIsAnsweredLineByLineAndRestartsWhereItSaysSo) {
  const std::filesystem::path folder = MakeFolder("pipe");
  const std::filesystem::path fifo = dir.Path() / "script.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Child drive(TARVELON_DRIVE, {"--dir", folder.string(), fifo.string()}, kCLocale, dir.Path());
  std::ofstream script(fifo);
  script << "wait idle\nshow Label2\n" << std::flush;
  // The answer comes while the pipe is still open.
  std::string said;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       said.find("Label2") == std::string::npos && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(20ms);
    said = drive.Out();
  }
  EXPECT_EQ(said, "Label2.Text=TARVELON 11.17 FB 3.0\n");
  // restart is carried out when it is reached: the lines after it see a program started anew.
  script << "key Esc\nrestart\nwait idle\nfocused\n" << std::flush;
  script.close();
  ASSERT_EQ(drive.Wait(60s), 0) << drive.Err();
  EXPECT_EQ(drive.Out(), "Label2.Text=TARVELON 11.17 FB 3.0\nEdit23\n");
}

TEST_F(ExecutablesTest, MovedDatabasesAreFoundAgainThroughTheConnectionPanel) {
  const std::filesystem::path folder = MakeFolder("program");
  const std::filesystem::path moved = dir.Path() / "новое место";
  std::filesystem::create_directories(moved);
  for (const char* file : {"DATA.FDB", "MES.FDB"}) std::filesystem::rename(folder / file, moved / file);
  const std::string db = (moved / "DATA.FDB").string();

  // The server field starts selected: Delete empties it (a database of this computer), Down moves on with
  // the path selected, and the typed path replaces it.
  EXPECT_EQ(Drive(folder, "show Image362\nfocused\nkey Delete\nkey Down\ntype " + db +
                              "\nkey Enter\nshow Image362\nfocused\nshow Edit126\nkey Esc\n"),
            "Image362.Visible=True\nEdit128\nImage362.Visible=False\nEdit1\nEdit126.Text=" + db + "\n");
  EXPECT_EQ(text::FromCp1251(ReadBytes(folder / "conn.txt")), "\r\n" + db + "\r\n" + db + "\r\n0\r\n0\r\n0\r\n");
  // The next start goes straight to the login.
  EXPECT_EQ(Drive(folder, "show Image362\nfocused\n"), "Image362.Visible=False\nEdit23\n");
}

// A program killed at any instant of its attachment, the engine's making of the database's lock table
// included, leaves a database the next start opens. The killed program is the start's trial attachment
// itself; the test's own process never uses the engine, as no other program runs on an operator's computer.
TEST_F(ExecutablesTest, AProgramKilledWithinItsAttachmentLeavesADatabaseTheNextStartOpens) {
  const std::filesystem::path folder = MakeFolder("program");
  const std::string db = (folder / "DATA.FDB").string();
  // Spread over the attachment: the engine's start, the making of the lock table, the opening of the
  // database, the detachment, and after its end.
  for (int ms = 0; ms <= 300; ms += 15) {
    SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
      execl(TARVELON_ATTACH, TARVELON_ATTACH, "SYSDBA", db.c_str(), nullptr);
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_EQ(Drive(folder, "show Image362\nshow Image362Reason\n"), "Image362.Visible=False\nImage362Reason.Text=\n");
  }
}

// Runs a program as another account of the machine, in the group of the folder's maker and in the
// group that the embedded engine's lock files belong to; files it makes are writable by the group. The
// engine keeps its lock files in `locks`, a folder every account may use, as the machine-wide one is.
int RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::vector<std::string>& command,
          const std::filesystem::path& folder, const std::filesystem::path& locks, std::string* out,
          std::string* err) {
  std::string list;
  for (gid_t g : groups) list += (list.empty() ? "" : ",") + std::to_string(g);
  std::string line = "umask 002; export FIREBIRD_LOCK='" + locks.string() + "'; exec";
  for (const std::string& word : command) line += " '" + word + "'";
  return RunToEnd("/usr/bin/setpriv", {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                                       "--groups=" + list, "/bin/sh", "-c", line},
                  kCLocale, folder, out, err);
}

// An account of the machine, copied out of getpwnam's storage, which its next call overwrites.
struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

std::optional<Account> AccountNamed(const char* name) {
  const passwd* entry = getpwnam(name);
  if (entry == nullptr) return std::nullopt;
  return Account{entry->pw_name, entry->pw_uid, entry->pw_gid};
}

// The programs copied, with the templates beside them, into a folder of the temporary folder: the build
// folder may lie where other accounts cannot enter (a home folder of mode 0700, root's).
std::pair<std::string, std::string> ProgramsIn(const std::filesystem::path& bin) {
  namespace fs = std::filesystem;
  fs::create_directory(bin);
  for (const fs::path program : {TARVELON_DB, TARVELON_DRIVE}) {
    fs::copy_file(program, bin / program.filename());
    for (const auto& entry : fs::directory_iterator(program.parent_path()))
      if (entry.is_regular_file() && entry.path().extension() == ".xlsx" && !fs::exists(bin / entry.path().filename()))
        fs::copy_file(entry.path(), bin / entry.path().filename());
  }
  fs::permissions(bin, fs::perms::all);
  return {(bin / fs::path(TARVELON_DB).filename()).string(), (bin / fs::path(TARVELON_DRIVE).filename()).string()};
}

// A program folder made by one account is used by another: the databases' tables belong to the one
// database user of the embedded engine, not to the account that made them.
TEST_F(ExecutablesTest, AFolderMadeByOneAccountServesAnother) {
  const group* firebird = getgrnam("firebird");
  if (geteuid() != 0 || firebird == nullptr || access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root, setpriv and the firebird group to act as two accounts";
  const std::optional<Account> maker = AccountNamed("nobody");
  const std::optional<Account> user = AccountNamed("daemon");
  ASSERT_TRUE(maker && user);
  ASSERT_NE(maker->uid, user->uid);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::filesystem::path folder = dir.Path() / "общая";
  const std::filesystem::path locks = dir.Path() / "locks";
  std::filesystem::create_directory(locks);
  std::filesystem::permissions(locks, std::filesystem::perms::all);
  const std::vector<gid_t> groups{firebird->gr_gid, maker->gid};
  const auto [db_tool, drive] = ProgramsIn(dir.Path() / "bin");
  std::string out, err;
  for (const Account& account : {*maker, *user})
    if (RunAs(account.uid, account.gid, groups, {"/usr/bin/test", "-x", drive}, dir.Path(), locks, &out, &err) != 0)
      GTEST_SKIP() << "the temporary folder " << dir.Path() << " cannot be entered by the account " << account.name
                   << " (TMPDIR in a private folder?)";
  ASSERT_EQ(RunAs(maker->uid, maker->gid, groups, {db_tool, "create", folder.string(), "--accounts", "5"},
                  dir.Path(), locks, &out, &err),
            0)
      << err;
  const std::filesystem::path script = dir.Path() / "login.txt";
  std::ofstream(script) << "wait idle\nkey Enter\ntype 1234\nkey Enter\nwait idle\nmessages\nget polzovatel\n";
  std::filesystem::permissions(script, std::filesystem::perms::all);
  ASSERT_EQ(RunAs(user->uid, user->gid, groups, {drive, "--dir", folder.string(), script.string()},
                  dir.Path(), locks, &out, &err),
            0)
      << err;
  EXPECT_EQ(out.find("permission"), std::string::npos) << out;
  EXPECT_NE(out.find("polzovatel="), std::string::npos) << out;
  EXPECT_EQ(out.find("polzovatel=\n"), std::string::npos) << out;
}

#ifdef TARVELON_WINDOW
// Whether the process holds the flock of the file (as /proc/locks lists it).
bool HoldsLock(pid_t pid, const std::filesystem::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string id, kind, advisory, mode, device;
    long owner = 0;
    fields >> id >> kind >> advisory >> mode >> owner >> device;
    if (kind != "FLOCK" || owner != pid) continue;
    if (device.substr(device.rfind(':') + 1) == std::to_string(st.st_ino)) return true;
  }
  return false;
}

bool WaitForLock(Child& child, const std::filesystem::path& file) {
  for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
    if (HoldsLock(child.Pid(), file)) return true;
    if (child.Wait(0ms)) return false;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST_F(ExecutablesTest, ASecondWindowEndsSilentlyAndACrashedOneLeavesNoMark) {
  const auto [folder, env, lock] = WindowSetupIn();

  Child first(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
  ASSERT_TRUE(WaitForLock(first, lock)) << first.Err();

  std::string out, err;
  EXPECT_EQ(RunToEnd(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path(), &out, &err), 0);
  EXPECT_EQ(out + err, "") << "a second copy says nothing";
  EXPECT_FALSE(first.Wait(0ms).has_value()) << "the first copy runs on";

  first.Kill();
  Child third(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
  EXPECT_TRUE(WaitForLock(third, lock)) << third.Err();
}

TEST_F(ExecutablesTest, SigtermSighupAndSigintCloseTheWindowAsEscOnTheMainMenuDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const auto [folder, env, lock] = WindowSetupIn();
    Child window(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
    ASSERT_TRUE(WaitForLock(window, lock)) << window.Err();
    // Closing the form writes conn.txt again: its absence afterwards would mean the close never ran.
    std::filesystem::remove(folder / "conn.txt");
    ASSERT_EQ(kill(window.Pid(), signal), 0);
    EXPECT_EQ(window.Wait(20s), std::optional<int>(0)) << window.Err();
    EXPECT_TRUE(std::filesystem::exists(folder / "conn.txt"));
    EXPECT_FALSE(HoldsLock(window.Pid(), lock));
    std::filesystem::remove_all(folder);
  }
}

// A private X server on a display it picks itself (it writes the number to a file), killed as a crashed
// or restarted one would be.
class PrivateDisplay {
 public:
  explicit PrivateDisplay(const std::filesystem::path& folder)
      : number_file_(folder / ("display-" + std::to_string(++made_))),
        server_("/bin/sh",
                {"-c", "exec Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>\"$0\"", number_file_.string()},
                {}, folder) {}
  // ":N" once the server listens; empty when it did not start within the time.
  std::string Name() {
    for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
      std::ifstream in(number_file_);
      std::string number;
      if (std::getline(in, number) && !in.eof()) return ":" + number;
      if (server_.Wait(0ms)) return {};
      std::this_thread::sleep_for(50ms);
    }
    return {};
  }
  void Kill() { server_.Kill(); }

 private:
  static inline int made_ = 0;
  std::filesystem::path number_file_;
  Child server_;
};

int ThreadCount(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  int count = 0;
  for (auto it = std::filesystem::directory_iterator(tasks, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++count;
  return count;
}

TEST_F(ExecutablesTest, ALostDisplayEndsTheWindowWholeAndTheNextStartShowsIt) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/packages.txt)";
  auto [folder, env, lock] = WindowSetupIn();
  // Demo accounts: the login loads them, and the threads that run after it are the ones that hung.
  std::filesystem::remove_all(folder);
  std::string err;
  ASSERT_EQ(RunToEnd(TARVELON_DB, {"create", folder.string(), "--accounts", "20"}, kCLocale, dir.Path(), nullptr, &err), 0)
      << err;
  PrivateDisplay display(dir.Path());
  env["DISPLAY"] = display.Name();
  ASSERT_NE(env["DISPLAY"], "") << "Xvfb did not start";
  env["QT_QPA_PLATFORM"] = "xcb";

  Child window(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
  ASSERT_TRUE(WaitForLock(window, lock)) << window.Err();
  // Logged in as an operator does, from the keyboard: the login's loaders, the clock, the message board's
  // feed and the SMS thread run when the display goes.
  const int before = ThreadCount(window.Pid());
  const std::map<std::string, std::string> x = {{"DISPLAY", env["DISPLAY"]}};
  for (const std::vector<std::string>& keys : {std::vector<std::string>{"key", "--delay", "200", "Return"},
                                               {"type", "--delay", "50", "1234"}, {"key", "Return"}}) {
    std::this_thread::sleep_for(1s);  // the window takes the keys once it is shown and has the focus
    ASSERT_EQ(RunToEnd("/usr/bin/xdotool", keys, x, dir.Path()), 0);
  }
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       ThreadCount(window.Pid()) <= before && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(100ms);
  ASSERT_GT(ThreadCount(window.Pid()), before) << "the login did not start its threads\n" << window.Err();
  std::this_thread::sleep_for(2s);

  display.Kill();
  const std::optional<int> status = window.Wait(15s);
  ASSERT_TRUE(status.has_value()) << "the window hangs after its display went\n" << window.Err();
  EXPECT_EQ(*status, 1) << window.Err();
  for (const char* crash : {"double free", "corruption", "Aborted", "terminate called", "Segmentation"})
    EXPECT_EQ(window.Err().find(crash), std::string::npos) << window.Err();

  PrivateDisplay next_display(dir.Path());
  env["DISPLAY"] = next_display.Name();
  Child next(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
  EXPECT_TRUE(WaitForLock(next, lock)) << next.Err();
  EXPECT_FALSE(next.Wait(0ms).has_value()) << "the next start shows its window";
}

// The processes named `name` whose command line names `folder`.
int ProcessesNamed(const std::string& name, const std::filesystem::path& folder) {
  int found = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::string line = ReadBytes(entry.path() / "cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    std::string comm = ReadBytes(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm == name.substr(0, 15) && line.find(folder.string()) != std::string::npos) ++found;
  }
  return found;
}

TEST_F(ExecutablesTest, TheWindowIsMappedAtOnceWhileTheEngineStartLockIsHeldAndEndsWholeOnEscOrASignal) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/packages.txt)";
  // Another program inside the engine's start: the engine's start lock held in a lock folder of the test's.
  const std::filesystem::path locks = dir.Path() / "locks";
  std::filesystem::create_directories(locks);
  const int start_lock = open((locks / "fb_init").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  ASSERT_GE(start_lock, 0);
  ASSERT_EQ(flock(start_lock, LOCK_EX), 0);
  PrivateDisplay display(dir.Path());
  const std::map<std::string, std::string> x = {{"DISPLAY", display.Name()}};
  ASSERT_NE(x.at("DISPLAY"), "") << "Xvfb did not start";
  for (const bool by_esc : {true, false}) {
    SCOPED_TRACE(by_esc ? "Esc" : "SIGTERM");
    auto [folder, env, lock] = WindowSetupIn();
    env["FIREBIRD_LOCK"] = locks.string();
    env["DISPLAY"] = x.at("DISPLAY");
    env["QT_QPA_PLATFORM"] = "xcb";
    // A desktop has its session bus; without one the toolkit would launch a bus of its own on the display.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (dir.Path() / "no-session-bus").string();

    const auto started = std::chrono::steady_clock::now();
    Child window(TARVELON_WINDOW, {"--dir", folder.string()}, env, dir.Path());
    bool mapped = false;
    auto waited = std::chrono::steady_clock::now() - started;
    while (!mapped && waited < 20s) {
      mapped = RunToEnd("/usr/bin/xdotool", {"search", "--onlyvisible", "--class", "tarvelon"}, x, dir.Path()) == 0;
      waited = std::chrono::steady_clock::now() - started;
      if (!mapped) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(mapped) << window.Err();
    // Mapped while the trial still waits, far inside its 30 s: the start no longer holds the window back.
    // The bound leaves room for a loaded machine's own start-up (the toolkit, the form), about 1 s idle.
    EXPECT_LT(waited, 10s) << "the window was mapped after "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";
    EXPECT_EQ(ProcessesNamed("tarvelon-attach", folder), 1) << "the trial waits on the start lock";

    // The program ends whole, the waiting trial with it, long before its 30 s.
    std::optional<int> status;
    if (by_esc) {
      for (int tries = 0; tries < 10 && !status; ++tries) {
        std::this_thread::sleep_for(500ms);  // the window takes the keys once it has the focus
        ASSERT_EQ(RunToEnd("/usr/bin/xdotool", {"key", "Escape"}, x, dir.Path()), 0);
        status = window.Wait(1s);
      }
    } else {
      ASSERT_EQ(kill(window.Pid(), SIGTERM), 0);
      status = window.Wait(10s);
    }
    EXPECT_EQ(status, std::optional<int>(0)) << window.Err();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_EQ(ProcessesNamed("tarvelon-attach", folder), 0);
    EXPECT_FALSE(HoldsLock(window.Pid(), lock));
    std::filesystem::remove_all(folder);
  }
  close(start_lock);
}

// The width and height a PNG file's header gives.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  const std::string bytes = ReadBytes(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&bytes](size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(ExecutablesTest, TheDrivesScreenshotIsPaintedAtTheScreenItWasStartedFor) {
  const std::filesystem::path folder = MakeFolder("program");
  struct Case {
    std::string screen;
    std::pair<uint32_t, uint32_t> pixels;
  };
  for (const Case& c : {Case{"1366x768", {1366, 768}}, Case{"1920x1080", {1920, 1080}}}) {
    const std::filesystem::path png = dir.Path() / ("login-" + c.screen + ".png");
    EXPECT_EQ(Drive(folder, "wait idle\nscreenshot " + png.string() + "\nkey Esc\n", {"--screen", c.screen}), "");
    EXPECT_EQ(PngSize(png), c.pixels) << c.screen;
  }
}
#endif

}  // namespace
}  // namespace tv::app::test
