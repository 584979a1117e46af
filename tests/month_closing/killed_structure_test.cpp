// A month closing and the first load that makes a month, killed at instants spread over their structure
// changes (the engine may be inside the commit of a CREATE TABLE or CREATE INDEX), with the embedded
// engine and behind a Firebird server. After every kill the next start's cleanup runs, and then the open
// month reads and takes a payment, the closing (and the first load) runs again to the end, the new
// month's tables in both databases take rows, and the engine's full validation finds no error.
//
// The run to kill is a child process (this test program started again on the child's test alone), which
// kills itself with SIGKILL the given number of microseconds after its copies are taken. The next start
// is a process of its own too, as the program's is: the test's own process never attaches to the
// databases it kills a run on. The two children keep the embedded engine's lock and shared-memory files
// in a folder of the test, apart from the test process's: a computer where the killed program was the
// only one using the engine. (A second program that stays attached while another is killed is what the
// README's paragraph on crashes warns an operator of.)

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "billing_fixture.h"
#include "broken_leftovers.h"
#include "child.h"
#include "engine_validation.h"
#include "data/period_code.h"
#include "platform/sql/database_companions.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/page_copy.h"
#include "platform/sql/safe_restore.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/engine_lock_holders.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"
#include "worker/exchange/first_load_month.h"
#include "worker/month/structure_copies.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;
using StructureClock = std::chrono::steady_clock;

// "closing", "first_load", "rebuild" (both databases rebuilt from backups of themselves), "put_back" (the
// copies taken before a closing put back), "copy" (the copies a closing takes first), "repair" (the
// start's repair of both databases with no copy of the month beside them), "login_put_back" (the login's
// repair of both databases that cannot be rebuilt, putting back the copies a cut closing's leftovers
// noted as current) or "login_repair" (the login that clears and repairs what a cut closing left and the
// engine cannot drop)
constexpr const char* kStructureJob = "TV_TEST_STRUCTURE_JOB";
constexpr const char* kStructureKillAfter = "TV_TEST_STRUCTURE_KILL_US";  // below 0: run to the end and tell the time
constexpr const char* kStructureMainDb = "TV_TEST_STRUCTURE_MAIN_DB";
constexpr const char* kStructureMessageDb = "TV_TEST_STRUCTURE_MESSAGE_DB";
constexpr const char* kStructureLogin = "TV_TEST_STRUCTURE_USER";
constexpr const char* kStructurePassword = "TV_TEST_STRUCTURE_PASSWORD";
constexpr const char* kStructureNotes = "TV_TEST_STRUCTURE_NOTES";  // the workstation's folder, kept between runs
constexpr const char* kStructureArmed = "armed";  // written there when the timed part starts
constexpr const char* kStructureNextStart = "TV_TEST_STRUCTURE_NEXT_START";  // set for the next start's process
constexpr const char* kStructureRebuilt = "rebuilt=";  // the next start's answer: whether it rebuilt a database

// The first load runs on the first of May 2027, after the fixture's open month of April: it makes May.
constexpr std::chrono::year_month_day kStructureFirstLoadDay{std::chrono::year{2027}, std::chrono::May,
                                                             std::chrono::day{1}};

const data::PeriodCode& StructureApril() {
  static const data::PeriodCode month = data::PeriodCode::Require("k0427");
  return month;
}

// The child's part.
TEST(KilledStructureChild, RunsUntilKilled) {
  const char* job = std::getenv(kStructureJob);
  if (!job) GTEST_SKIP() << "started by the killed-structure tests only";
  const long kill_after = std::atol(std::getenv(kStructureKillAfter));
  test::TempDir folder;
  program::Program p(folder.Path(), nullptr);
  p.db.Configure(std::getenv(kStructureMainDb), std::getenv(kStructureMessageDb),
                 {std::getenv(kStructureLogin), std::getenv(kStructurePassword)});
  StructureClock::time_point started;
  const std::filesystem::path notes = std::getenv(kStructureNotes);
  const auto arm = [&] {
    std::ofstream(notes / kStructureArmed) << "1";
    started = StructureClock::now();
    if (kill_after < 0) return;
    std::thread([kill_after] {
      std::this_thread::sleep_for(std::chrono::microseconds(kill_after));
      std::raise(SIGKILL);
    }).detach();
  };
  StructureClock::time_point made;
  if (std::string_view(job) == "closing") {
    data::Tables month;
    CloseMonth(p.db, StructureApril(), month, [&](std::string_view step) {
      if (step == "copy") arm();
      if (step == "tables") made = StructureClock::now();
    });
  } else if (std::string_view(job) == "first_load") {
    PrepareFirstLoadMonth(p.db, kStructureFirstLoadDay, arm);
    made = StructureClock::now();
  } else if (std::string_view(job) == "copy") {
    arm();
    TakeStructureCopies(p.db);
    made = StructureClock::now();
  } else if (std::string_view(job) == "login_put_back") {
    TakeStructureCopies(p.db);
    NoteStructureCopiesCurrent(p.db, StructureJob::Closing);
    arm();
    RepairStructureDamage(p.db, std::nullopt, notes, true);
    made = StructureClock::now();
  } else if (std::string_view(job) == "login_repair") {
    LeaveLeftoversTheEngineCannotDrop(p, StructureApril(), StructureJob::Closing, true);
    program::Program login(folder.Path(), nullptr);
    login.db.Configure(std::getenv(kStructureMainDb), std::getenv(kStructureMessageDb),
                       {std::getenv(kStructureLogin), std::getenv(kStructurePassword)});
    arm();
    ClearInterruptedClosing(login.db, notes);
    made = StructureClock::now();
  } else if (std::string_view(job) == "repair") {
    // A rebuild cut off falls back on the month's copy, which is not there.
    arm();
    RepairStructureDamage(p.db, StructureJob::Closing, notes, true);
    made = StructureClock::now();
  } else {
    const bool rebuild = std::string_view(job) == "rebuild";
    if (!rebuild) TakeStructureCopies(p.db);
    p.db.CloseAll();
    arm();
    for (const char* database : {kStructureMainDb, kStructureMessageDb})
      rebuild ? RebuildDatabase(std::getenv(database), notes) : PutStructureCopyBack(std::getenv(database), notes);
    made = StructureClock::now();
  }
  // The measuring run tells how long the structure changes took.
  std::cout << "structure_us=" << std::chrono::duration_cast<std::chrono::microseconds>(made - started).count()
            << std::endl;
}

bool StructureClosingLockFree(data::Connections& db) {
  sql::Connection c("ClosingLockProbe");
  c.ConfigureLike(db.DataConnection);
  sql::Query q("ClosingLockProbe", c);
  sql::Transaction t(c, sql::Transaction::Wait::No);
  try {
    q.Select({"select id from period where id = (select max(id) from period) with lock", {}});
  } catch (const sql::DbError& e) {
    if (e.Failure() != sql::DbFailure::Conflict) throw;
    return false;
  }
  return true;
}

// The next start after a kill, in a process of its own: a restore that was cut off is done again before
// anything attaches, the closing cut off is cleared, and then the open month reads and takes a payment,
// the month closes to the end, the new month takes rows and the engine's full validation finds no error.
// It tells the test whether it found a damaged database and rebuilt it.
void NextStart(const std::string& job);

TEST(KilledStructureNextStart, OpensTheDatabasesAndClosesTheMonth) {
  const char* job_text = std::getenv(kStructureJob);
  if (!job_text || !std::getenv(kStructureNextStart)) GTEST_SKIP() << "started by the killed-structure tests only";
  try {
    NextStart(job_text);
  } catch (const sql::DbError& e) {
    // A lock table another live process holds: which one, and the kernel's locks on the folder's files.
    if (e.Failure() != sql::DbFailure::EngineLockFiles) throw;
    FAIL() << e.what() << '\n' << test::EngineLockReport(sql::EngineLockFolder());
  }
}

void NextStart(const std::string& job) {
  const std::pair<std::string, std::string> pair{std::getenv(kStructureMainDb), std::getenv(kStructureMessageDb)};
  const sql::Credentials credentials{std::getenv(kStructureLogin), std::getenv(kStructurePassword)};
  const std::filesystem::path notes = std::getenv(kStructureNotes);
  const bool local = credentials.user.empty();

  for (const std::string& database : {pair.first, pair.second})
    sql::FinishInterruptedRestore(database, credentials, notes);
  program::Program p(notes, nullptr);
  p.db.Configure(pair.first, pair.second, credentials);
  // A server lets go of the killed attachment's lock once it has seen it gone.
  for (int attempt = 0; attempt < 200 && !StructureClosingLockFree(p.db); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::optional<std::string> told = ClearInterruptedClosing(p.db, notes);
  // What a job left is told as that job's, whatever start was cut off before.
  const std::vector<std::string> other_job =
      job == "first_load" ? std::vector<std::string>{"Закрыт", "закрыт"}
                          : std::vector<std::string>{"Загрузка шаблонов", "загрузкой"};
  for (const std::string& other : other_job)
    EXPECT_EQ(told.value_or("").find(other), std::string::npos) << told.value_or("");
  EXPECT_FALSE(StructureDamaged(p.db));
  // No copy cut off is left beside a local database, nor the backup lock it took, nor a repair's new file
  // or its note of the copy to put back.
  if (local) {
    for (const std::string& database : {pair.first, pair.second}) {
      EXPECT_FALSE(std::filesystem::exists(sql::PartialCopyPath(StructureCopyPath(database))));
      for (const char* left : {sql::kRestoringSuffix, sql::kCopyCurrentSuffix})
        EXPECT_FALSE(std::filesystem::exists(database + left)) << database + left << '\n' << told.value_or("");
    }
  }
  for (sql::Query* q : {&p.db.PassTable, &p.db.smstab})
    EXPECT_EQ(q->Select({"select mon$backup_state from mon$database", {}}).rows.at(0).at(0).Integer(), 0);
  if (job == "first_load") PrepareFirstLoadMonth(p.db, kStructureFirstLoadDay);

  sql::Query& q = p.db.PassTable;
  const auto open = [&q] {
    const ResultSet rs = q.Select({"select trim(per) from period where id = (select max(id) from period)", {}});
    return data::PeriodCode::Require(rs.rows.at(0).at(0).AsText());
  };
  const auto usable = [&](const data::PeriodCode& month) {
    SCOPED_TRACE(month.Text());
    for (const char* base : {"KART", "KART_U", "TARIF", "UDOB", "COUNTS", "SALDO", "NACH", "PLAT"})
      q.Select({"select count(*) from " + month.Table(base), {}});
    q.Execute({"insert into " + month.Table("PLAT") + " (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)",
               {"961", 1.0, "о", "Петрова"}});
    p.db.smstab.Execute({"insert into " + month.Table("stopi") + " (ID, POLZ, TEXT) values (?, ?, ?)",
                         {Value(std::int64_t{900000}), "Петрова", "после сбоя"}});
    EXPECT_EQ(q.Select({"select count(*) from " + month.Table("PLAT") + " where RAB_M = 'Петрова'", {}})
                  .rows.at(0).at(0).Integer(),
              1);
  };
  const data::PeriodCode before = open();
  if (job == "rebuild" || job == "put_back" || job == "repair" || job == "login_put_back" || job == "login_repair") {
    // No account and no payment lost.
    EXPECT_EQ(q.Select({"select count(*) from " + before.Table("KART"), {}}).rows.at(0).at(0).Integer(), 1);
    EXPECT_EQ(q.Select({"select count(*) from " + before.Table("PLAT"), {}}).rows.at(0).at(0).Integer(), 1);
  }
  usable(before);
  data::Tables month;
  const ClosingFigures closed = CloseMonth(p.db, before, month);
  EXPECT_TRUE(closed.opened == before.Next()) << closed.opened.Text();
  usable(open());
  p.db.CloseAll();
  const std::string user = local ? sql::kEmbeddedUser : credentials.user;
  ExpectValidationClean(pair.first, user, credentials.password, notes);
  ExpectValidationClean(pair.second, user, credentials.password, notes);
  std::cout << kStructureRebuilt << (told && told->find("пересобрала") != std::string::npos ? 1 : 0) << std::endl;
}

// Where a run's databases live: a folder for the embedded engine, or a server.
struct StructurePlace {
  std::filesystem::path dir;
  std::function<std::string(const std::string& file)> database;
  std::string user, password;
};

StructurePlace Embedded(const test::TempDir& dir) {
  return {dir.Path(), [&dir](const std::string& file) { return (dir.Path() / file).string(); }, "", ""};
}

StructurePlace OnServer(test::FirebirdServer& server) {
  return {server.Dir().Path(), [&server](const std::string& file) { return server.DatabaseString(file); }, "SYSDBA",
          server.Password()};
}

class KilledStructure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new BillingFixture("k0427");
    made_->Put({.id = "961", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
    made_->P().db.CloseAll();
    // A killed process loses no write the system has taken, forced or not: the runs go without waiting
    // for the disk, which keeps the many closings of the test short.
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
      std::string out;
      const std::string path = (made_->P().Folder() / file).string();
      ASSERT_EQ(app::test::RunToEnd("/usr/bin/gfix", {"-write", "async", "-user", sql::kEmbeddedUser, path}, {},
                                    made_->P().Folder(), &out, &out),
                0)
          << out;
    }
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }

  // A fresh pair of databases for one run; their database strings.
  std::pair<std::string, std::string> FreshPair(const StructurePlace& at, const std::string& job, int run) {
    const std::string suffix = "-" + job + "-" + std::to_string(run) + ".FDB";
    const std::string main = "DATA" + suffix, message = "MES" + suffix;
    std::filesystem::copy_file(made_->P().Folder() / dbsetup::kMainDatabaseFile, at.dir / main);
    std::filesystem::copy_file(made_->P().Folder() / dbsetup::kMessageDatabaseFile, at.dir / message);
    // A lasting reason the login's repair cannot rebuild: a folder where its backup would go.
    if (job == "login_put_back")
      for (const std::string& file : {main, message}) std::filesystem::create_directory(at.dir / (file + sql::kRebuildSuffix));
    return {at.database(main), at.database(message)};
  }

  // What the run and its next start are told: the job, the databases, the login, the workstation's folder
  // and the engine's lock folder they share.
  std::map<std::string, std::string> ChildEnvironment(const StructurePlace& at,
                                                      const std::pair<std::string, std::string>& pair,
                                                      const std::string& job) const {
    return {{kStructureJob, job},
            {kStructureMainDb, pair.first},
            {kStructureMessageDb, pair.second},
            {kStructureLogin, at.user},
            {kStructurePassword, at.password},
            {kStructureNotes, folder_.Path().string()},
            {"FIREBIRD_LOCK", EngineLocks().string()}};
  }

  // Runs the job in a child; its exit status. With a server to kill, the child is not killed: the server
  // is, kill_after microseconds after the child's timed part starts, and started again once the child ended.
  int RunChild(const StructurePlace& at, const std::pair<std::string, std::string>& pair, const std::string& job,
               long kill_after, std::string* out = nullptr, test::FirebirdServer* kill_server = nullptr) {
    const std::filesystem::path armed = folder_.Path() / kStructureArmed;
    std::filesystem::remove(armed);
    std::map<std::string, std::string> env = ChildEnvironment(at, pair, job);
    env[kStructureKillAfter] = std::to_string(kill_server ? -1 : kill_after);
    app::test::Child child("/proc/self/exe", {"--gtest_filter=KilledStructureChild.*"}, env, folder_.Path());
    if (kill_server) {
      for (int waited = 0; waited < 60000 && !std::filesystem::exists(armed); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::microseconds(kill_after));
      kill_server->Kill();
    }
    const std::optional<int> status = child.Wait(std::chrono::seconds(60));
    if (kill_server) kill_server->Start();
    if (out) *out = child.Out();
    return status.value_or(-1);
  }

  // How long the job's structure changes take on a fresh pair, in microseconds.
  long Measure(const StructurePlace& at, const std::string& job, const std::string& label) {
    std::string out;
    EXPECT_EQ(RunChild(at, FreshPair(at, label, 0), job, -1, &out), 0) << out;
    const size_t at_figure = out.find("structure_us=");
    EXPECT_NE(at_figure, std::string::npos) << out;
    return at_figure == std::string::npos ? 100000 : std::atol(out.c_str() + at_figure + 13);
  }

  // Kills the job at `instants` instants spread evenly over its structure changes (and a little past
  // them), and after each kill checks what the next start finds.
  void KillAtInstants(const StructurePlace& at, const std::string& job, int instants,
                      test::FirebirdServer* kill_server = nullptr) {
    const std::string label = job + (kill_server ? "-server-killed" : "");
    const long span = Measure(at, job, label) * 6 / 5;
    std::cout << job << ": structure changes of about " << span * 5 / 6 << " us, " << instants << " kills\n";
    int killed = 0, rebuilt = 0;
    for (int run = 1; run <= instants; ++run) {
      // A repair's or a copy's few instants go inside it; a structure change's also at its start and a
      // little past it.
      const bool repair = job == "rebuild" || job == "put_back" || job == "copy" || job == "repair" ||
                          job == "login_put_back" || job == "login_repair";
      const long kill_after = repair ? span * 5 / 6 * run / (instants + 1) : span * (run - 1) / std::max(1, instants - 1);
      SCOPED_TRACE(job + " killed " + std::to_string(kill_after) + " us after its copies");
      const auto pair = FreshPair(at, label, run);
      const int status = RunChild(at, pair, job, kill_after, nullptr, kill_server);
      // A child whose server was killed under it fails its test instead.
      ASSERT_TRUE(status == (kill_server ? 1 : 128 + SIGKILL) || status == 0) << status;
      if (status != 0) ++killed;
      if (CheckAfterKill(at, pair, job)) ++rebuilt;
      if (HasFatalFailure()) return;
    }
    std::cout << job << ": " << killed << " of " << instants << " runs killed, " << rebuilt
              << " left a damaged database that the next start rebuilt\n";
  }

  // Whether the next start, a process of its own, found a damaged database and rebuilt it. A start that
  // does not end within its time is a failure (the child is killed), never a test that waits for ever.
  bool CheckAfterKill(const StructurePlace& at, const std::pair<std::string, std::string>& pair,
                      const std::string& job) {
    // The killed run is reaped, but a process it started may still hold the engine's lock table: the next
    // start begins once none does, as a computer's would after the operator closed every program.
    EXPECT_TRUE(test::WaitForEngineLockHolders(EngineLocks(), std::chrono::seconds(60)))
        << test::EngineLockReport(EngineLocks());
    std::map<std::string, std::string> env = ChildEnvironment(at, pair, job);
    env[kStructureNextStart] = "1";
    app::test::Child start("/proc/self/exe", {"--gtest_filter=KilledStructureNextStart.*"}, env, StartOutput());
    const std::optional<int> status = start.Wait(std::chrono::minutes(3));
    EXPECT_EQ(status, std::optional<int>(0)) << (status ? "" : "the next start did not end in 3 minutes\n")
                                             << start.Out() << start.Err();
    const std::string out = start.Out();
    const size_t answer = out.find(kStructureRebuilt);
    EXPECT_NE(answer, std::string::npos) << out;
    return answer != std::string::npos && out.compare(answer + std::strlen(kStructureRebuilt), 1, "1") == 0;
  }

  // Where the next starts' output goes, apart from the files of the programs they start in the notes folder.
  std::filesystem::path StartOutput() const {
    const std::filesystem::path output = folder_.Path() / "starts";
    std::filesystem::create_directories(output);
    return output;
  }

  // The engine's lock and shared-memory files of the runs and their next starts.
  std::filesystem::path EngineLocks() const {
    const std::filesystem::path locks = folder_.Path() / "engine";
    std::filesystem::create_directories(locks);
    return locks;
  }

  static BillingFixture* made_;
  test::TempDir folder_;
};

BillingFixture* KilledStructure::made_ = nullptr;

TEST_F(KilledStructure, ClosingAndFirstLoadKilledWithTheEmbeddedEngineLeaveDatabasesThatWork) {
  test::TempDir dir;
  const StructurePlace at = Embedded(dir);
  KillAtInstants(at, "closing", 10);
  KillAtInstants(at, "first_load", 6);
}

TEST_F(KilledStructure, RebuildAndPutBackKilledWithTheEmbeddedEngineLeaveDatabasesThatWork) {
  test::TempDir dir;
  const StructurePlace at = Embedded(dir);
  KillAtInstants(at, "rebuild", 3);
  KillAtInstants(at, "put_back", 2);
}

// A login that cannot rebuild a damaged database puts back the copy the cut closing took; killed within
// that, it leaves the damaged database and the new file cut short, and the next login puts the copy back
// again, the closing's leftovers long gone, keeping every payment the copy holds.
TEST_F(KilledStructure, LoginsPutBackKilledWithTheEmbeddedEngineIsFinishedAtTheNextLogin) {
  test::TempDir dir;
  KillAtInstants(Embedded(dir), "login_put_back", 6);
}

// A closing cut off left what the engine cannot drop, and the login that clears and repairs it is killed in
// turn, often once it has dropped the closing's guard: the next login finishes the repair and names the
// closing, never a first load.
TEST_F(KilledStructure, ALoginRepairingACutClosingKilledWithTheEmbeddedEngineIsFinishedNamingTheClosing) {
  test::TempDir dir;
  KillAtInstants(Embedded(dir), "login_repair", 6);
}

// Killed within the copy of its pages, a local database is left under the engine's backup lock: the next
// start ends it.
TEST_F(KilledStructure, CopyKilledWithTheEmbeddedEngineLeavesDatabasesThatWork) {
  test::TempDir dir;
  KillAtInstants(Embedded(dir), "copy", 6);
}

TEST_F(KilledStructure, ClosingAndFirstLoadKilledBehindAServerLeaveDatabasesThatWork) {
  test::FirebirdServer server("structure-kill");
  const StructurePlace at = OnServer(server);
  KillAtInstants(at, "closing", 8);
  KillAtInstants(at, "first_load", 5);
}

TEST_F(KilledStructure, RebuildAndPutBackBehindAServerWithTheProgramKilledLeaveDatabasesThatWork) {
  test::FirebirdServer server("repair-kill");
  const StructurePlace at = OnServer(server);
  KillAtInstants(at, "rebuild", 2);
  KillAtInstants(at, "put_back", 2);
}

TEST_F(KilledStructure, RebuildAndPutBackWithTheServerKilledLeaveDatabasesThatWork) {
  test::FirebirdServer server("repair-server-kill");
  const StructurePlace at = OnServer(server);
  KillAtInstants(at, "rebuild", 2, &server);
  KillAtInstants(at, "put_back", 2, &server);
}

// With no copy of the month beside the databases (a closing on a local database took a copy of pages, or
// an administrator removed it), a repair whose server is killed within its rebuild's backup leaves the
// database as it was, and within its restore leaves the note of the rebuild's complete backup: the next
// start finishes from that one, and no row is lost.
TEST_F(KilledStructure, RepairWithNoMonthCopyAndTheServerKilledIsFinishedFromTheRebuildCopy) {
  test::FirebirdServer server("repair-no-copy");
  KillAtInstants(OnServer(server), "repair", 4, &server);
}

}  // namespace
}  // namespace tv::worker
