#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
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
  static void SetUpTestSuite() {
    server = new test::FirebirdServer("s3cret-test");
    // The login comes from the settings file, as the program reads it.
    std::ofstream(server->Dir().File("tarvelon.ini")) << "database.user = SYSDBA\ndatabase.password = "
                                                       << server->Password() << "\n";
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

TEST_F(ServerTest, TwoConnectionsRoundTripAtOnce) {
  const Value names[] = {Value("Д'Артаньян"), Value("Соловьёв Пётр"), Value(), Value(std::string(190, 'z'))};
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
  q.Select({"select count(*) from t", {}});

  server->Kill();
  try {
    q.Select({"select count(*) from t", {}});
    FAIL() << "no error after the server went away";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.ConnectionLost()) << e.what();
  }
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_FALSE(c.Connected());

  server->Start();
  // The next statement attaches anew.
  EXPECT_NO_THROW(q.Select({"select count(*) from t", {}}));
  EXPECT_EQ(lost.size(), 1u);
}

}  // namespace
}  // namespace tv::sql
