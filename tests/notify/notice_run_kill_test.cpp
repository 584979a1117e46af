// The notice run killed while the gateway has one of its messages (a power cut, a kill from the task
// manager): the next run, on another program, does not send that message again and names its account, and
// sends the others. The killed run is a program of its own on the test's Firebird server, as a workstation is.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "empty_month.h"
#include "notify/notice_run.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "support/fake_http_server.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::notify::test {
namespace {

namespace chr = std::chrono;

TEST(NoticeRunKilled, TheMessageTheGatewayHadIsNamedAndNotSentAgain) {
  // Runs a Firebird server of its own, which the child process and this test both connect to.
  tv::test::FirebirdServer server("notice-kill");
  tv::test::TempDir made;
  tv::test::CopyEmptyMonth(made.Path() / "month");
  // Only the two database files are copied into the server's folder; the program folders of the
  // two runs are new.
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::copy_file(made.Path() / "month" / file, server.Dir().Path() / file);
  const std::string main_db = server.DatabaseString(dbsetup::kMainDatabaseFile);
  const std::string messages_db = server.DatabaseString(dbsetup::kMessageDatabaseFile);
  sql::Connection check{"check"};
  check.Configure(main_db, {"SYSDBA", server.Password(), "UTF8"});
  sql::Query q{"check", check};
  // Sets the SMS settings and the dolgsms value; each account's saldo of 5000 is set against that
  // 1000.
  q.Execute({"update sms set log = 'login', pas = 'secret', st = '0100'", {}});
  q.Execute({"update last set dolgsms = '1000'", {}});
  // Accounts 1 to 3 have KOD 10001 to 10003 and phones 9000000001 to 9000000003, which the run
  // sends as 79000000001 to 79000000003.
  for (int n = 1; n <= 3; ++n)
    q.Execute({"insert into kart1025 (ID, KOD, N_TEL, ADR, SALDO, DATA_O, NPI, ULI, DOMI, KVI) "
               "values (?, ?, ?, 'ул. Лесная', 5000, '', 'Сосновка', 'Лесная', 1, ?)",
               {std::to_string(n), "1000" + std::to_string(n), "900000000" + std::to_string(n), n}});

  // The gateway keeps the first message without an answer, and takes the others.
  std::mutex mutex;
  std::condition_variable got_first;
  std::vector<std::string> phones;
  // The handler records each send's phone under the lock and signals the test. Only the first
  // reply hangs, so the child is held right after the gateway has the first message.
  tv::test::FakeHttpServer gateway([&](const tv::test::HttpRequest& r) {
    if (r.path == "/sys/balance.php") return tv::test::HttpReply{200, "100.00"};
    std::lock_guard lock(mutex);
    phones.push_back(r.Query("phones"));
    got_first.notify_all();
    tv::test::HttpReply reply{200, "OK - 1 SMS, ID - 1"};
    reply.hang = phones.size() == 1;
    return reply;
  });

  tv::test::TempDir folders;
  const std::string child_folder = (folders.Path() / "killed").string();
  std::filesystem::create_directory(child_folder);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(NOTICE_RUN_CHILD, NOTICE_RUN_CHILD, child_folder.c_str(), main_db.c_str(), messages_db.c_str(),
          server.Password().c_str(), gateway.BaseUrl().c_str(), nullptr);
    // If exec fails, the child leaves at once without running the rest of the test in the forked
    // copy.
    _exit(127);
  }
  {
    std::unique_lock lock(mutex);
    // The child is killed and reaped before the asserts, so a timeout or wrong phone never leaves
    // it running.
    const bool sent = got_first.wait_for(lock, chr::seconds(60), [&] { return !phones.empty(); });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(sent);
    // Only account 1's message reached the gateway before the kill.
    ASSERT_EQ(phones, std::vector<std::string>{"79000000001"});
  }

  // The second run uses the folders root, not the killed run's folder, so it shares only the
  // databases.
  program::Program next((folders.Path()).string(), nullptr);
  next.db.Configure(main_db, messages_db, {"SYSDBA", server.Password()});
  for (auto [table, statement] : {std::pair{&next.tables.smscentr, "select * from sms"},
                                  {&next.tables.lastMemTable, "select * from last"},
                                  {&next.tables.KontMemTable, "select * from kont"}}) {
    auto cursor = next.db.PassTable.Open({statement, {}});
    table->LoadFrom(*cursor);
  }
  NoticeRunSetup setup;
  setup.gateway = gateway.BaseUrl();
  setup.now = [] {
    return chr::time_point_cast<chr::milliseconds>(chr::local_days{chr::year{2025} / 10 / 15} + chr::hours{10});
  };
  setup.sleep = [](std::stop_token, chr::milliseconds) { return true; };
  const NoticeRunResult r = smsvois(next, {}, setup);
  next.db.CloseAll();
  // Two accounts get a message in this run: 2 and 3, but not 1.
  EXPECT_EQ(r.debt, 2);
  {
    std::lock_guard lock(mutex);
    // Account 1's phone appears only once, from the killed run.
    EXPECT_EQ(phones, (std::vector<std::string>{"79000000001", "79000000002", "79000000003"}));
  }
  // The run's message names account 1 by its KOD 10001.
  EXPECT_EQ(next.g.mes.Get(), std::string("1") + kUnconfirmedNotices + "10001");
  std::string stamps;
  for (const auto& row : q.Select({"select DATA_O from kart1025 order by ID", {}}).rows)
    stamps += std::string(row[0].AsText()) + " ";
  // Account 1's DATA_O differs from the two sent accounts by a trailing '?'.
  EXPECT_EQ(stamps, ",1025?,, ,1025,, ,1025,, ");
  check.Close();
}

}  // namespace
}  // namespace tv::notify::test
