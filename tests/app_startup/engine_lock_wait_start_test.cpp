// A start whose local database waits on the embedded engine's lock files held by another running program
// ends within its limit with words that say where the files lie and what to do, and the program ends
// whole; once that program has gone, the panel's try again and the next start open the database.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "program/connection_settings.h"
#include "platform/sql/attach_trial.h"
#include "platform/sql/db_error.h"
#include "startup_fixture.h"

namespace tv::app::test {
using namespace tv::program;
namespace {

const std::filesystem::path kTrialProgram = std::filesystem::path(TARVELON_PROGRAM_DIR) / sql::kAttachTrialProgram;

// The lock table the engine makes for the database.
std::filesystem::path LockTableOf(const std::string& database) { return sql::EngineFileOf("fb_lock_", database); }

// Another running program: a process that opens `file` and holds a lock of `kind` on it until destroyed.
class OtherProgram {
 public:
  OtherProgram(const std::filesystem::path& file, int kind) {
    int ready[2], stop[2];
    if (pipe(ready) != 0 || pipe(stop) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      close(stop[1]);
      const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0660);
      const char held = fd >= 0 && flock(fd, kind) == 0 ? '1' : '0';
      if (write(ready[1], &held, 1) != 1) _exit(1);
      char end;
      while (read(stop[0], &end, 1) < 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(stop[0]);
    stop_ = stop[1];
    char held = '0';
    if (read(ready[0], &held, 1) != 1) held = '0';
    close(ready[0]);
    holds_ = held == '1';
  }
  ~OtherProgram() { End(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Holds() const { return holds_; }
  void End() {
    if (pid_ <= 0) return;
    close(stop_);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int stop_ = -1;
  bool holds_ = false;
};

class EngineLockWaitStartTest : public StartupTest {
 protected:
  EngineLockWaitStartTest() : before_(AttachTrialInUse()) {}
  ~EngineLockWaitStartTest() override { UseAttachTrial(before_); }

  // A pair of new databases in `folder` that conn.txt names; the main one's path.
  std::string DatabasesFor(const std::string& folder) {
    MakeDatabase(folder + "MES.FDB");
    const std::string db = MakeDatabase(folder + "DATA.FDB");
    WriteConn(CrLfLines({"", db, db}));
    return db;
  }

  // Starts the program and tells the connection panel's state and reason.
  std::string StartAndShowPanel() {
    Start();
    const std::string shown = Run("show Image362\nshow Image362Reason\n");
    driver->Finish();
    driver.reset();
    program.reset();
    return shown;
  }

 private:
  AttachTrialSetup before_;
};

struct HeldCase {
  const char* name;
  // The file the other program keeps and how: the engine's start lock held by a program inside the making
  // of a lock table, or a table half made by a killed program and kept open by a live one.
  std::function<std::filesystem::path(const std::string& database)> file;
  int kind;
  bool half_made;
};

const HeldCase kHeldCases[] = {
    {"a program inside the making of a lock table",
     [](const std::string&) { return std::filesystem::path(sql::EngineLockFolder()) / "fb_init"; }, LOCK_EX, false},
    {"a half-made lock table kept open", LockTableOf, LOCK_SH, true},
};

// The file of the database the other program is to hold, a half-made lock table written first.
std::filesystem::path HeldFile(const HeldCase& c, const std::string& database) {
  const std::filesystem::path file = c.file(database);
  EXPECT_FALSE(file.empty());
  if (c.half_made) std::ofstream(file, std::ios::binary) << std::string(1 << 20, '\0');
  return file;
}

// The reason the panel gives once the start has waited `seconds` for the other program.
std::string WaitedReason(int seconds) {
  return "База не открылась за " + std::to_string(seconds) + " с: её файлы блокировок в папке " +
         sql::EngineLockFolder() +
         " заняты другой программой. Закройте все программы с этой базой на компьютере и войдите снова; если ни "
         "одной нет, удалите из этой папки fb_init и файлы fb_lock_….";
}

TEST_F(EngineLockWaitStartTest, ADatabaseWhoseLockFilesAnotherProgramHoldsIsToldAndOpensOnceItHasGone) {
  constexpr std::chrono::seconds kLimit{8};
  UseAttachTrial({kTrialProgram, kLimit});
  int case_number = 0;
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.name);
    const std::string db = DatabasesFor("case-" + std::to_string(case_number++) + "/");
    OtherProgram other(HeldFile(c, db), c.kind);
    ASSERT_TRUE(other.Holds());

    const std::string told = "Image362.Visible=True\nImage362Reason.Text=" + WaitedReason(8) + "\n";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(StartAndShowPanel(), told);
    // The start came up on its own: the trial's limit and the program's own refusal, not a wait on the files.
    EXPECT_LT(std::chrono::steady_clock::now() - started, kLimit + std::chrono::seconds(20));

    // The panel's try again, while the other program still runs, is told the same; once it has gone, the
    // same try opens the database.
    Start();
    for (const bool other_runs : {true, false}) {
      SCOPED_TRACE(other_runs ? "the other program runs" : "the other program has ended");
      if (!other_runs) other.End();
      program->form.Edit128.SetText("");
      program->form.Edit127.SetText(db);
      program->form.Edit127.SetFocus();
      EXPECT_EQ(Run("key Enter\nwait idle\nshow Image362\nshow Image362Reason\n"),
                other_runs ? told : "Image362.Visible=False\nImage362Reason.Text=" + told.substr(told.find("Text=") + 5));
    }
    EXPECT_EQ(Run("sql select count(*) from rdb$database\nsqlmes select count(*) from rdb$database\n"), "1\n1\n");
    driver->Finish();
    driver.reset();
    program.reset();
    EXPECT_EQ(StartAndShowPanel(), "Image362.Visible=False\nImage362Reason.Text=\n");
  }
}

// The other program ends while the start waits for it: the start opens the databases within its limit,
// with no word on the panel, whichever of the engine's files it held.
TEST_F(EngineLockWaitStartTest, AStartWaitingForTheLockFilesOpensOnceTheOtherProgramHasEnded) {
  constexpr std::chrono::seconds kLimit{30};
  constexpr std::chrono::seconds kHeld{2};
  UseAttachTrial({kTrialProgram, kLimit});
  int case_number = 0;
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.name);
    OtherProgram other(HeldFile(c, DatabasesFor("ends-" + std::to_string(case_number++) + "/")), c.kind);
    ASSERT_TRUE(other.Holds());
    const auto started = std::chrono::steady_clock::now();
    std::thread ending([&other, kHeld] {
      std::this_thread::sleep_for(kHeld);
      other.End();
    });
    Start();
    ending.join();
    EXPECT_EQ(Run("show Image362\nsql select count(*) from rdb$database\nsqlmes select count(*) from rdb$database\n"),
              "Image362.Visible=False\n1\n1\n");
    EXPECT_GE(std::chrono::steady_clock::now() - started, kHeld);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kLimit);
    driver->Finish();
    driver.reset();
    program.reset();
  }
}

// The trial attachments this process has started and not yet reaped.
int TrialChildren() {
  int found = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream status(entry.path() / "status");
    std::string line, name;
    pid_t parent = 0;
    while (std::getline(status, line)) {
      if (line.rfind("Name:\t", 0) == 0) name = line.substr(6);
      if (line.rfind("PPid:\t", 0) == 0) parent = std::stoi(line.substr(6));
    }
    // The kernel keeps 15 letters of a program's name.
    if (parent == getpid() && name == std::string(sql::kAttachTrialProgram).substr(0, 15)) ++found;
  }
  return found;
}

TEST_F(EngineLockWaitStartTest, TheFirstScreenCountsTheWaitAndEscEndsItOrTheLoginFollows) {
  UseAttachTrial({kTrialProgram, std::chrono::seconds(30)});
  MakeDatabase("MES.FDB");
  const std::string db = MakeDatabase("DATA.FDB");
  WriteConn(CrLfLines({"", db, db}));
  for (const bool ended_with_esc : {true, false}) {
    SCOPED_TRACE(ended_with_esc ? "Esc" : "the other program lets go");
    OtherProgram other(std::filesystem::path(sql::EngineLockFolder()) / "fb_init", LOCK_EX);
    ASSERT_TRUE(other.Holds());
    StartShowingTheWait();
    // The login panel's place tells the wait, what Esc does, and takes every other key for nothing.
    EXPECT_EQ(Run("show passWait\nshow passWaitText\nshow passWaitHint\nshow pass\nfocused\n"
                  "type 1234\nkey Enter\nkey Down\nmessages\nshow passWaitText\nshow Edit1\nshow Image362\n"),
              "passWait.Visible=True\npassWaitText.Text=Подключение к базе… 0 с\n"
              "passWaitHint.Text=Esc — закрыть программу\npass.Visible=False\npassWaitText\n"
              "passWaitText.Text=Подключение к базе… 0 с\nEdit1.Text=\nImage362.Visible=False\n");
    // The seconds count up while the trial waits.
    EXPECT_EQ(Run("wait until passWaitText.Text=Подключение к базе… 2 с\nfocused\n"), "passWaitText\n");
    EXPECT_EQ(TrialChildren(), 1);
    if (ended_with_esc) {
      const auto pressed = std::chrono::steady_clock::now();
      EXPECT_EQ(Run("key Esc\n"), "");
      EXPECT_TRUE(program->form.Closed());
      driver->Finish();
      EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(5));
      EXPECT_EQ(TrialChildren(), 0) << "the waiting trial goes with the program";
    } else {
      other.End();
      EXPECT_EQ(Run("wait until passWait.Visible=False\nshow pass\nshow Image362\nfocused\n"
                    "sql select count(*) from rdb$database\n"),
                "pass.Visible=True\nImage362.Visible=False\nEdit23\n1\n");
      EXPECT_EQ(TrialChildren(), 0);
      driver->Finish();
    }
    driver.reset();
    program.reset();
  }
}

TEST_F(EngineLockWaitStartTest, ThePanelsTryOfAPathIsBoundedAndCountedLikeTheStart) {
  constexpr std::chrono::seconds kLimit{3};
  UseAttachTrial({kTrialProgram, kLimit});
  MakeDatabase("MES.FDB");
  const std::string db = MakeDatabase("DATA.FDB");
  WriteConn(CrLfLines({"", db, db}));
  OtherProgram other(std::filesystem::path(sql::EngineLockFolder()) / "fb_init", LOCK_EX);
  ASSERT_TRUE(other.Holds());
  const std::string told = "Image362Reason.Text=База не открылась за 3 с: её файлы блокировок в папке " +
                           sql::EngineLockFolder() + " заняты другой программой. Закройте все программы с этой "
                           "базой на компьютере и войдите снова; если ни одной нет, удалите из этой папки fb_init и "
                           "файлы fb_lock_….\n";
  Start();
  ASSERT_EQ(Run("show Image362Reason\n"), told);
  // A path that names no file, and the database itself: the engine waits on its start lock before it
  // looks for the file.
  for (const std::string& path : {(dir.Path() / "нет" / "DATA.FDB").string(), db}) {
    SCOPED_TRACE(path);
    program->form.Edit128.SetText("");
    program->form.Edit127.SetText(path);
    program->form.Edit127.SetFocus();
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("key Enter\nshow Image362Reason\ntype x\nkey Enter\nshow Edit127\n"),
              "Image362Reason.Text=Подключение к базе… 0 с\nEdit127.Text=" + path + "\n");
    EXPECT_EQ(Run("wait until Image362Reason.Text=Подключение к базе… 1 с\n"), "");
    EXPECT_EQ(Run("wait idle\nshow Image362\nshow Image362Reason\nfocused\n"),
              "Image362.Visible=True\n" + told + "Edit127\n");
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, kLimit + std::chrono::seconds(10));
  }
  // Esc while a try waits gives it up: the panel's reason line is back, and Esc ends the program as it
  // does on the panel.
  EXPECT_EQ(Run("key Enter\nshow Image362Reason\nkey Esc\n"), "Image362Reason.Text=Подключение к базе… 0 с\n");
  EXPECT_TRUE(program->form.Closed());
  EXPECT_EQ(program->form.Image362Reason.Text() + "\n", told.substr(told.find('=') + 1));
  driver->Finish();
  EXPECT_EQ(TrialChildren(), 0);
}

}  // namespace
}  // namespace tv::app::test
