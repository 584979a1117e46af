/*
 * Checks BackupDatabase, RestoreDatabase and StrayRelationRows on a fresh database that SetUp
 * gives one table and one row. A restore from a copy returns the database to the moment of the
 * backup, dropping rows and tables added later. A backup or restore that fails throws DbError and
 * leaves both the database and any earlier copy in place. Restores run only after conn.Close(),
 * and the next query attaches again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::sql {
namespace {

class DatabaseCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database = test::FreshDatabase(dir);
    conn.Configure(database, test::EmbeddedCredentials());
    q.Execute({"CREATE TABLE t (id INTEGER, name VARCHAR(40))", {}});
    q.Execute({"insert into t (id, name) values (?, ?)", {1, "Иванов"}});
  }
  long long Rows() { return q.Select({"select count(*) from t", {}}).rows.at(0).at(0).Integer(); }

  test::TempDir dir;
  std::string database;
  // Members are built in declaration order, so conn must come before q, which is constructed on
  // it.
  Connection conn{"DataConnection"};
  Query q{"PassTable", conn};
};

TEST_F(DatabaseCopyTest, ACopyTakenWhileAttachedPutsTheDatabaseBackAsItWas) {
  const std::string copy = (dir.Path() / "DATA.FDB.month.fbk").string();
  // The backup is taken while conn is still attached.
  BackupDatabase(database, LoginFor(database), copy);
  q.Execute({"insert into t (id, name) values (?, ?)", {2, "Петрова"}});
  q.Execute({"CREATE TABLE later (id INTEGER)", {}});
  // Closed first, since the engine refuses to replace the file of an attached database.
  conn.Close();
  RestoreDatabase(database, LoginFor(database), copy);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(q.Select({"select count(*) from rdb$relations where rdb$relation_name = 'LATER'", {}})
                .rows.at(0).at(0).Integer(),
            0);
  // A restored database must also hold no relation rows left over from the dropped table.
  EXPECT_EQ(StrayRelationRows(conn), 0);
}

TEST_F(DatabaseCopyTest, ARestoreThatCannotRunLeavesTheDatabaseAsItIs) {
  const std::string copy = (dir.Path() / "copy.fbk").string();
  BackupDatabase(database, LoginFor(database), copy);
  q.Execute({"insert into t (id, name) values (?, ?)", {2, "Петрова"}});
  // Still attached: the engine refuses to replace the file.
  EXPECT_THROW(RestoreDatabase(database, LoginFor(database), copy), DbError);
  conn.Close();
  // No copy there.
  EXPECT_THROW(RestoreDatabase(database, LoginFor(database), (dir.Path() / "none.fbk").string()), DbError);
  // Neither failed restore touched the file, so the row added after the backup is still there.
  EXPECT_EQ(Rows(), 2);
  // Nor a backup into a folder that is not there.
  EXPECT_THROW(BackupDatabase(database, LoginFor(database), (dir.Path() / "no" / "copy.fbk").string()), DbError);
  // The failed backup must leave the earlier copy at its path.
  EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST_F(DatabaseCopyTest, AHealthyDatabaseHoldsNoStrayRelationRows) {
  EXPECT_EQ(StrayRelationRows(conn), 0);
  conn.Close();  // its statements prepared on the table keep it in use
  q.Execute({"DROP TABLE t", {}});
  EXPECT_EQ(StrayRelationRows(conn), 0);
}

}  // namespace
}  // namespace tv::sql
