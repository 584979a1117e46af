/*
 * Runs the SQL layer against a real Firebird server that is made once for the whole suite: two
 * connections writing at once, a wrong password, and the server killed under idle and busy
 * connections and under an open transaction. SetUpTestSuite starts the server, writes the settings
 * file, loads the login from it and creates table t. Every test shares that server, database and
 * table, and no test deletes rows, so each test picks out its own rows by an owner value of its
 * own. Each test that kills the server starts it again before it ends, so the next test finds it
 * running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "data/db_settings.h"
#include "platform/sql/create_database.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/firebird_server.h"

namespace tv::sql {
namespace {

// The server and its database are made once for the whole program: starting a server is slow.
class ServerTest : public ::testing::Test {
 protected:
  // The server is created with new and kept in a static pointer, so that it lives across all tests
  // until TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    // Every character that a connect string or an SQL literal could trip over.
    server = new test::FirebirdServer("o'k\"s3c\\ret");
    // The login comes from the settings file, as the program reads it.
    std::ofstream(server->Dir().File("tarvelon.ini")) << "database.user = SYSDBA\ndatabase.password = "
                                                       << server->Password() << "\n";
    // The password reaches the credentials only by being parsed from the settings file written
    // just above; TheHostilePasswordOfTheSettingsFileLogsIn relies on this path.
    credentials = data::LoadCredentials(server->Dir().Path());
    database = server->DatabaseString("SHARED.FDB");
    CreateDatabase(database, credentials);
    Connection c("DataConnection");
    c.Configure(database, credentials);
    Query(c.Name(), c).Execute({"CREATE TABLE t (id INTEGER, owner VARCHAR(20), name VARCHAR(200))", {}});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline test::FirebirdServer* server = nullptr;
  static inline Credentials credentials;
  static inline std::string database;
};

// Each thread uses its own Connection and Query under its own owner, so the two threads run
// against the server at the same time. The names cycle by i % 4 through an apostrophe, Cyrillic
// letters, NULL and 190 characters within VARCHAR(200). On reading back, id 6 must hold names[2],
// the NULL.
TEST_F(ServerTest, TwoConnectionsRoundTripAtOnce) {
  const Value names[] = {Value("Д'Артаньян"), Value("Соловьёв Пётр"), Value(), Value(std::string(190, 'z'))};
  // bad is shared by both threads and counts both a wrong row count and any name that did not come
  // back as written.
  auto work = [&](const std::string& owner, std::atomic<int>& bad) {
    Connection c(owner);
    c.Configure(database, credentials);
    Query q(owner, c);
    for (int i = 0; i < 50; ++i)
      q.Execute({"insert into t (id, owner, name) values (?, ?, ?)", {i, owner, names[i % 4]}});
    ResultSet rs = q.Select({"select id, name from t where owner = ? order by id", {owner}});
    if (rs.rows.size() != 50) ++bad;
    for (const auto& row : rs.rows)
      if (row[1] != names[row[0].Integer() % 4]) ++bad;
  };
  std::atomic<int> bad{0};
  std::thread a(work, "DataConnection", std::ref(bad));
  std::thread b(work, "DataConnection2", std::ref(bad));
  a.join();
  b.join();
  EXPECT_EQ(bad.load(), 0);
}

// Open attaches at once, so the refusal shows up here rather than at a first statement.
TEST_F(ServerTest, WrongPasswordIsRefused) {
  Connection c("DataConnection");
  c.Configure(database, Credentials{"SYSDBA", "wrong", "UTF8"});
  try {
    c.Open();
    FAIL() << "a wrong password was accepted";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
  }
}

TEST_F(ServerTest, LostConnectionIsReportedAndRecovers) {
  Connection c("DataConnection");
  c.Configure(database, credentials);
  std::vector<std::string> lost;
  c.SetConnectionLostHandler([&](const std::string& message) { lost.push_back(message); });
  Query q("PassTable", c);
  // This first select attaches, so the kill that follows hits a live attachment.
  q.Select({"select count(*) from t", {}});

  server->Kill();
  try {
    q.Select({"select count(*) from t", {}});
    FAIL() << "no error after the server went away";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.ConnectionLost()) << e.what();
  }
  // The handler must have been called exactly once for the single loss.
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_FALSE(c.Connected());

  server->Start();
  // The next statement attaches anew.
  EXPECT_NO_THROW(q.Select({"select count(*) from t", {}}));
  // Attaching anew must not call the lost-connection handler a second time.
  EXPECT_EQ(lost.size(), 1u);
}

TEST_F(ServerTest, TheHostilePasswordOfTheSettingsFileLogsIn) {
  // This checks the premise of the test: without an apostrophe in the password, a successful login
  // would prove nothing about quoting.
  ASSERT_NE(credentials.password.find('\''), std::string::npos);
  Connection c("DataConnection");
  c.Configure(database, credentials);
  EXPECT_EQ(Query(c.Name(), c).Select({"select current_user from rdb$database", {}}).rows.at(0).at(0).AsText(),
            "SYSDBA");
}

// The server dies at random moments under a stream of single writes, transactions and reads: every
// statement either works or fails as a lost connection, the program never aborts, and once the server
// is back the next statements run.
TEST_F(ServerTest, KillingTheServerDuringAStreamOfWritesLosesOnlyTheConnection) {
  Connection c("DataConnection");
  c.Configure(database, credentials);
  std::atomic<int> lost_told{0};
  c.SetConnectionLostHandler([&](const std::string&) { ++lost_told; });
  Query q("PassTable", c);
  // The fixed seed makes the kill moments the same from run to run.
  std::mt19937 random(20240613);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::atomic<bool> stop{false};
    std::atomic<int> done{0}, lost{0}, other{0};
    std::string other_text;
    std::thread writer([&, round] {
      // i starts at round * 100000, so ids never repeat across rounds, and the final group by id
      // sees each transaction's pair on its own. i % 3 cycles through a single insert, a two-row
      // transaction under one id, and a read.
      for (int i = round * 100000; !stop; ++i) {
        try {
          switch (i % 3) {
            case 0: q.Execute({"insert into t (id, owner, name) values (?, 'stream', ?)", {i, "одна"}}); break;
            case 1: {
              Transaction tr(c);
              q.Execute({"insert into t (id, owner, name) values (?, 'stream', ?)", {i, "первая"}});
              q.Execute({"insert into t (id, owner, name) values (?, 'stream', ?)", {i, "вторая"}});
              tr.Commit();
              break;
            }
            default: q.Select({"select count(*) from t where owner = 'stream'", {}}); break;
          }
          ++done;
        } catch (const DbError& e) {
          if (e.ConnectionLost()) {
            ++lost;
          } else {
            ++other;
            // other_text is written by the writer thread and read only after join, which orders
            // the two.
            other_text = e.what();
          }
        }
      }
    });
    while (done < 20) std::this_thread::yield();
    // The kill falls after a random delay of up to 20 ms, once at least 20 statements have worked,
    // so it lands mid-stream.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    server->Kill();
    while (lost == 0 && other == 0) std::this_thread::yield();
    server->Start();
    const int before = done;
    while (done < before + 10 && other == 0) std::this_thread::yield();
    stop = true;
    writer.join();
    EXPECT_EQ(other, 0) << other_text;
    EXPECT_GE(lost, 1);
  }
  // Each of the five rounds loses the connection at least once, so the handler must have been
  // called at least five times.
  EXPECT_GE(lost_told, 5);
  // No transaction is left half done: every one wrote both rows or none.
  const ResultSet pairs = q.Select(
      {"select id from t where owner = 'stream' and name <> 'одна' group by id having count(*) <> 2", {}});
  EXPECT_TRUE(pairs.rows.empty());
}

// A server restarted while an attachment stood idle: the next statement attaches anew and runs, and
// nobody is told of a lost connection, since nothing was lost.
TEST_F(ServerTest, TheFirstStatementAfterARestartRunsOnANewAttachment) {
  Connection c("DataConnection");
  c.Configure(database, credentials);
  int lost_told = 0;
  c.SetConnectionLostHandler([&](const std::string&) { ++lost_told; });
  Query q("PassTable", c);
  const auto count = [&] {
    return q.Select({"select count(*) from t where owner = 'restart'", {}}).rows.at(0).at(0).Integer();
  };
  ASSERT_EQ(count(), 0);
  // The three kinds of first statement are run, each after a kill and restart while the attachment
  // stands idle: a single insert, a read, and a transaction.
  const std::function<void()> first_statements[] = {
      [&] { q.Execute({"insert into t (id, owner) values (1, 'restart')", {}}); },
      [&] { EXPECT_EQ(count(), 1); },
      [&] {
        Transaction tr(c);
        q.Execute({"insert into t (id, owner) values (2, 'restart')", {}});
        tr.Commit();
      },
  };
  for (const auto& statement : first_statements) {
    server->Kill();
    server->Start();
    EXPECT_NO_THROW(statement());
  }
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(lost_told, 0);
}

TEST_F(ServerTest, ACommitAfterTheLinkWentNeverReportsSuccess) {
  Connection c("DataConnection");
  c.Configure(database, credentials);
  Query q("PassTable", c);
  q.Select({"select count(*) from t", {}});
  Transaction tr(c);
  q.Execute({"insert into t (id, owner) values (1, 'commit')", {}});
  server->Kill();
  // This statement meets the dead link, so the Commit that follows runs on a connection already
  // known to be lost.
  EXPECT_THROW(q.Execute({"insert into t (id, owner) values (2, 'commit')", {}}), DbError);
  try {
    tr.Commit();
    ADD_FAILURE() << "a commit over a lost link reported success";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.ConnectionLost());
  }
  server->Start();
  // Once the server is back, neither row of the transaction may be there: the first insert was
  // never committed.
  EXPECT_EQ(q.Select({"select count(*) from t where owner = 'commit'", {}}).rows.at(0).at(0).Integer(), 0);
}

}  // namespace
}  // namespace tv::sql
