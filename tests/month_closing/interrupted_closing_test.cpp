// A month closing killed at each of its steps, as a crash or a power cut would end it, on a pair of
// databases behind a Firebird server: the next workstation to look clears what the closing left and says
// so, payments post again, a new closing completes, and the engine's full validation finds nothing wrong.
//
// The closing runs in a child process: this test program started again on the child's test alone.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "billing_fixture.h"
#include "child.h"
#include "data/period_code.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"
#include "worker/closing/month_closing.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

constexpr const char* kKillAt = "TV_TEST_KILL_CLOSING_AT";
constexpr const char* kMainDb = "TV_TEST_MAIN_DB";
constexpr const char* kMessageDb = "TV_TEST_MESSAGE_DB";
constexpr const char* kPassword = "TV_TEST_DB_PASSWORD";

const data::PeriodCode& April() {
  static const data::PeriodCode month = data::PeriodCode::Require("k0427");
  return month;
}

// The child's part: a closing that kills its own process once the step named is done.
TEST(InterruptedClosingChild, ClosesUntilKilled) {
  const char* at = std::getenv(kKillAt);
  if (!at) GTEST_SKIP() << "started by the interrupted-closing test only";
  test::TempDir folder;
  program::Program p(folder.Path(), nullptr);
  p.db.Configure(std::getenv(kMainDb), std::getenv(kMessageDb), {"SYSDBA", std::getenv(kPassword)});
  data::Tables month;
  CloseMonth(p.db, April(), month, [at](std::string_view step) {
    if (step == at) std::raise(SIGKILL);
  });
  ADD_FAILURE() << "the closing ended without reaching " << at;
}

TEST(InterruptedClosing, KilledAtEveryStepIsClearedAndTheMonthClosesAfterwards) {
  test::FirebirdServer server("closing-kill");
  {
    BillingFixture made("k0427");  // a month of its own: the fixture keeps one folder per month
    made.Put({.id = "961", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
    made.P().db.CloseAll();
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(made.P().Folder() / file, server.Dir().Path() / file);
  }
  const std::string main_db = server.DatabaseString(dbsetup::kMainDatabaseFile);
  const std::string message_db = server.DatabaseString(dbsetup::kMessageDatabaseFile);
  test::TempDir folder;
  program::Program p(folder.Path(), nullptr);
  p.db.Configure(main_db, message_db, {"SYSDBA", server.Password()});
  sql::Query& q = p.db.PassTable;
  auto count = [&q](const std::string& statement) { return q.Select({statement, {}}).rows.at(0).at(0).Integer(); };

  const char* const steps[] = {"guard", "tables", "history", "copies", "balances", "recompute", "chart"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    app::test::Child child("/proc/self/exe", {"--gtest_filter=InterruptedClosingChild.*"},
                           {{kKillAt, step}, {kMainDb, main_db}, {kMessageDb, message_db}, {kPassword, server.Password()}},
                           folder.Path());
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 128 + SIGKILL) << child.Out() << child.Err();

    // The server lets go of the killed attachment's lock once it has seen the connection gone, which a
    // loaded machine may take seconds to do.
    std::optional<std::string> told;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !told && std::chrono::steady_clock::now() < until;) {
      told = ClearInterruptedClosing(p.db, p.Folder());
      if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(told.has_value());
    EXPECT_NE(told->find("Закрытие месяца Апрель 2027 было прервано"), std::string::npos) << *told;
    EXPECT_EQ(count("select count(*) from rdb$triggers where rdb$trigger_name starting with 'TV_CLOSED_'"), 0);
    EXPECT_EQ(count("select count(*) from rdb$relations where rdb$relation_name like '%0527%'"), 0);
    EXPECT_EQ(count("select count(*) from period where per = 'k0527'"), 0);
    // The month takes payments again.
    q.Execute({"insert into PLAT0427 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"961", 1.0, "о", "Петрова"}});
  }

  data::Tables month;
  const ClosingFigures closed = CloseMonth(p.db, April(), month);
  EXPECT_EQ(closed.cleared, "");
  EXPECT_EQ(count("select count(*) from period where per = 'k0527'"), 1);
  // 10 + 10 x 25.5 - 30 - 7 x 1
  EXPECT_EQ(count("select cast(SUMMA as integer) from SALDO0527 where ID = '961'"), 228);
  p.db.CloseAll();

  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile}) {
    std::string out, err;
    const int status = app::test::RunToEnd(
        "/usr/bin/gfix", {"-v", "-full", "-user", "SYSDBA", "-password", server.Password(), server.DatabaseString(file)}, {},
        folder.Path(), &out, &err);
    EXPECT_EQ(status, 0) << file << ": " << out << err;
    // Pages the killed transactions had taken may be left over (page warnings, which a sweep or a mend
    // gives back); anything else is damage.
    std::istringstream report(out + err);
    for (std::string line; std::getline(report, line);)
      if (line != "Summary of validation errors" && line.find("Number of database page warnings") == std::string::npos)
        ADD_FAILURE() << file << ": " << line;
  }
}

}  // namespace
}  // namespace tv::worker
