// A copy put back through a server whose restore is cut off (the server killed under it), and the starts of
// the workstations after it: each start restores only a database that the cut restore left unusable, from the
// complete copy its note names; a database that opens and validates is kept with every row written since,
// and the note of a restore that the server never began is not left behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/sql/create_database.h"
#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "platform/sql/safe_restore.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::sql {
namespace {

// The database's payments in kopecks, or nothing when it does not open.
std::optional<long long> Kopecks(const std::string& database, const Credentials& credentials) {
  try {
    Connection c("Payments");
    c.Configure(database, credentials);
    return Query(c.Name(), c).Select({"select cast(coalesce(sum(summa), 0) * 100 as bigint) from plat", {}})
        .rows.at(0).at(0).Integer();
  } catch (const DbError&) {
    return std::nullopt;
  }
}

void Pay(const std::string& database, const Credentials& credentials, const std::string& sum) {
  Connection c("Cashier");
  c.Configure(database, credentials);
  Query(c.Name(), c).Execute({"insert into plat (summa) values (cast(? as numeric(12, 2)))", {sum}});
}

long long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

class CutRestore : public ::testing::Test {
 protected:
  CutRestore() : credentials{"SYSDBA", server.Password()}, database(server.DatabaseString("DATA.FDB")) {}

  void SetUp() override {
    CreateDatabase(database, credentials);
    Connection c("Made");
    c.Configure(database, credentials);
    Query q(c.Name(), c);
    q.Execute({"create table plat (summa numeric(12, 2), remark varchar(200))", {}});
    // Rows enough that the server's restore of them takes a while to be cut off in.
    q.Execute({"execute block as declare i int = 0; begin while (i < 60000) do begin "
               "insert into plat (summa, remark) values (0, lpad('', 150, 'x')); i = i + 1; end end",
               {}});
    q.Execute({"insert into plat (summa) values (10)", {}});
    c.Close();
    BackupDatabase(database, credentials, copy);
    whole = FileSize(server.Dir().File("DATA.FDB"));
  }

  // A workstation's restore of the copy, cut off by the server's death once its note is written and the
  // database is no longer the whole one (the server dropped it, or a restore cut before left it so), and
  // then grown back to the given part of the whole (the rows half loaded, the database still shut down as
  // the restore keeps it); the server is started again after.
  void RestoreCutOff(const test::TempDir& notes, double grown = 0) {
    const std::string file = server.Dir().File("DATA.FDB");
    std::atomic<bool> ended{false};
    std::thread restore([&] {
      try {
        RestoreInPlaceOf(database, credentials, copy, notes.Path());
      } catch (const std::exception&) {
      }
      ended = true;
    });
    while (!ended && !(RestoreInterrupted(database, notes.Path()) && FileSize(file) <= whole / 2))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    while (!ended && FileSize(file) < static_cast<long long>(static_cast<double>(whole) * grown))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    server.Kill();
    restore.join();
    server.Start();
    ASSERT_TRUE(RestoreInterrupted(database, notes.Path())) << "the restore ended before the server was killed";
  }

  test::FirebirdServer server{"restore-cut"};
  const Credentials credentials;
  const std::string database;
  const std::string copy = server.Dir().File("DATA.FDB.month.fbk");
  long long whole = 0;  // the size of the database file with all its rows
};

// Two cashiers whose restores were both cut off start one after the other: the first puts the copy back
// and takes a payment; the second finds the database sound, puts nothing over it and takes its own; the
// first starts again with nothing to finish. Neither payment is lost.
TEST_F(CutRestore, TwoWorkstationsKeepEveryPaymentEitherPosts) {
  test::TempDir a, b;
  RestoreCutOff(a, 0.3);
  RestoreCutOff(b);
  ASSERT_NE(Kopecks(database, credentials), std::optional<long long>(1000)) << "the cut restores left the rows";

  const std::optional<std::string> told_a = FinishInterruptedRestore(database, credentials, a.Path());
  ASSERT_TRUE(told_a);
  EXPECT_NE(told_a->find("восстановила её заново из полной копии " + copy), std::string::npos) << *told_a;
  EXPECT_EQ(Kopecks(database, credentials), 1000);
  // A stays attached while B starts, as a cashier at work does.
  Connection a_works("CashierA");
  a_works.Configure(database, credentials);
  Query(a_works.Name(), a_works).Execute({"insert into plat (summa) values (55.55)", {}});

  const std::optional<std::string> told_b = FinishInterruptedRestore(database, credentials, b.Path());
  ASSERT_TRUE(told_b);
  EXPECT_NE(told_b->find("не повторялось"), std::string::npos) << *told_b;
  EXPECT_NE(told_b->find("все записи в ней сохранены"), std::string::npos) << *told_b;
  EXPECT_FALSE(RestoreInterrupted(database, b.Path()));
  EXPECT_EQ(Kopecks(database, credentials), 1000 + 5555);
  Pay(database, credentials, "77.77");
  a_works.Close();

  for (const test::TempDir* each : {&a, &b})
    EXPECT_EQ(FinishInterruptedRestore(database, credentials, each->Path()), std::nullopt);
  EXPECT_EQ(Kopecks(database, credentials), 1000 + 5555 + 7777);
}

// A restore that the server never begins leaves no note and the database with its rows: the copy is not
// there, or the server is out of reach. After a cut restore, one of a copy that is not there keeps the
// note of the complete copy, and the next start finishes from that one.
TEST_F(CutRestore, ARestoreNeverBegunLeavesNoNoteAndNeverReplacesOneOfACutRestore) {
  const std::string missing = server.Dir().File("DATA.FDB.absent.fbk");
  struct Case {
    const char* name;
    bool server_down;
  };
  for (const Case& c : {Case{"copy not there", false}, Case{"server out of reach", true}}) {
    SCOPED_TRACE(c.name);
    test::TempDir notes;
    if (c.server_down) server.Kill();
    EXPECT_THROW(RestoreInPlaceOf(database, credentials, c.server_down ? copy : missing, notes.Path()), DbError);
    if (c.server_down) server.Start();
    EXPECT_FALSE(RestoreInterrupted(database, notes.Path()));
    EXPECT_EQ(FinishInterruptedRestore(database, credentials, notes.Path()), std::nullopt);
    EXPECT_EQ(Kopecks(database, credentials), 1000);
  }

  test::TempDir notes;
  RestoreCutOff(notes, 0.95);
  EXPECT_THROW(RestoreInPlaceOf(database, credentials, missing, notes.Path()), DbError);
  ASSERT_TRUE(RestoreInterrupted(database, notes.Path()));
  const std::optional<std::string> told = FinishInterruptedRestore(database, credentials, notes.Path());
  ASSERT_TRUE(told);
  EXPECT_NE(told->find("полной копии " + copy), std::string::npos) << *told;
  EXPECT_FALSE(RestoreInterrupted(database, notes.Path()));
  EXPECT_EQ(Kopecks(database, credentials), 1000);
}

}  // namespace
}  // namespace tv::sql
