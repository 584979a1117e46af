// Three workstations on one board through a Firebird server, each posting lines at the same moment: no
// two lines share an id, the ids run without a gap, and every workstation's feed shows every line.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/db_settings.h"
#include "login_fixture.h"
#include "setup/program_folder.h"
#include "support/firebird_server.h"

namespace tv::login::test {
namespace {

// Each of the three workstations posts this many lines, so the board expects 3 * 40 lines plus the
// greetings.
constexpr int kLinesEach = 40;

class ThreeWorkstations : public LoginTest {
 protected:
  ThreeWorkstations() : server_("board-s3cret") {
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      std::filesystem::copy_file(dir.Path() / file, server_.Dir().Path() / file);
    const std::string database = server_.DatabaseString(dbsetup::kMainDatabaseFile);
    for (tv::test::TempDir& folder : folders_) {
      data::ConnFile({"127.0.0.1/" + std::to_string(server_.Port()), server_.Dir().File(dbsetup::kMainDatabaseFile),
                      database})
          .Save(folder.Path() / data::ConnFile::kFileName);
      // The ofstream is a temporary, so the file is flushed and closed at the end of the
      // statement, before any workstation reads it.
      std::ofstream(folder.Path() / data::kIniFileName)
          << "database.user = SYSDBA\ndatabase.password = " << server_.Password() << "\nservice.password = 9481\n";
    }
  }

  tv::test::FirebirdServer server_;
  tv::test::TempDir folders_[3];
};

TEST_F(ThreeWorkstations, LinesPostedAtOnceKeepDistinctIdsAndReachEveryFeed) {
  // A board made before boards had their key: the first login adds it.
  {
    // The block closes this connection before any workstation logs in, so the index is already
    // gone at the first login.
    sql::Connection c("SMSCON");
    c.Configure(server_.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server_.Password(), "UTF8"});
    sql::Query(c.Name(), c).Execute({"DROP INDEX UX_STOPI0325_ID", {}});
  }
  std::unique_ptr<Workstation> stations[3];
  // "9481" matches service.password in each ini. That service login posts no greeting, which is
  // why only two greetings are added at 372.
  const char* passwords[] = {kCashierPassword, kEngineerPassword, "9481"};
  for (int w = 0; w < 3; ++w) {
    stations[w] = std::make_unique<Workstation>(folders_[w].Path());
    ASSERT_EQ(stations[w]->LogIn(passwords[w]), "") << w;
  }

  std::vector<std::thread> posting;
  for (int w = 0; w < 3; ++w) {
    // w is captured by value because the loop variable changes. Each thread binds its own
    // station's loop before calling Run.
    posting.emplace_back([&, w] {
      Workstation& s = *stations[w];
      s.program.loop.BindToCurrentThread();
      for (int n = 1; n <= kLinesEach; ++n)
        s.Run("type " + std::to_string(w) + "-" + std::to_string(n) + "\nkey Enter\n");
    });
  }
  // All threads are joined before counting, so all 120 posts have finished.
  for (std::thread& t : posting) t.join();

  sql::Connection c("SMSCON");
  c.Configure(server_.DatabaseString(dbsetup::kMessageDatabaseFile), {"SYSDBA", server_.Password(), "UTF8"});
  const ResultSet board =
      sql::Query(c.Name(), c).Select({"select count(*), count(distinct id), min(id), max(id) from stopi0325", {}});
  const std::vector<Value>& figures = board.rows.at(0);
  const long long rows = 3 * kLinesEach + 2;  // the lines and the two greetings (the service login greets none)
  EXPECT_EQ(figures[0].Integer(), rows);
  EXPECT_EQ(figures[1].Integer(), rows) << "no id twice";
  // max − min + 1 equals the row count only when the ids are contiguous; 122 rows with ids 5..126
  // pass, while a skipped id makes the span 123.
  EXPECT_EQ(figures[3].AsNumber().value_or(0) - figures[2].AsNumber().value_or(0) + 1, rows) << "no gap";

  for (int w = 0; w < 3; ++w) {
    Workstation& s = *stations[w];
    // The posting threads bound each loop to themselves, so the loop is bound back to this thread
    // before the feed is polled.
    s.program.loop.BindToCurrentThread();
    const auto missing = [&] {
      const std::vector<std::string>& memo = s.program.form.Memo1.Lines();
      int count = 0;
      for (int from = 0; from < 3; ++from)
        for (int n = 1; n <= kLinesEach; ++n)
          if (std::find(memo.begin(), memo.end(), std::to_string(from) + "-" + std::to_string(n)) == memo.end())
            ++count;
      return count;
    };
    // missing() is evaluated again for the message, so a failure reports how many of the 120 lines
    // that feed still lacks.
    EXPECT_TRUE(s.WaitFor([&] { return missing() == 0; })) << "workstation " << w << " misses " << missing();
  }
}

}  // namespace
}  // namespace tv::login::test
