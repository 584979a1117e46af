// The loader of many rows: values bound as their columns take them, all rows or none.

#include "setup/batch_insert.h"

#include <gtest/gtest.h>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::dbsetup {
namespace {

// Every test starts from a new database file in its own temporary folder, so the row count begins
// at zero and a failed batch in one test cannot show up in another.
class BatchInsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    q.Execute({"CREATE TABLE t (id INTEGER, name VARCHAR(20), amount DOUBLE PRECISION)", {}});
  }
  // Reads the single value count(*) returns; the tests use it to show whether any row reached t.
  long long Count() { return q.Select({"select count(*) from t", {}}).rows[0][0].Integer(); }

  test::TempDir dir;
  sql::Connection conn{"DataConnection"};
  sql::Query q{"PassTable", conn};
};

TEST_F(BatchInsertTest, ValuesTakeTheirColumnsForm) {
  BatchInsert insert(conn, "T", {"id", "name", "amount"});
  insert.Add({1, "O'Brien", 12.5});
  insert.Add({"2", 345, "1234567.89"});  // text into numbers, a number into text
  insert.Add({3, Value(), Value()});
  // Commit is what keeps the three added rows; the next test shows that a batch dropped without it
  // leaves t empty.
  insert.Commit();
  EXPECT_EQ(insert.Rows(), 3u);
  ResultSet rs = q.Select({"select id, name, amount from t order by id", {}});
  ASSERT_EQ(rs.rows.size(), 3u);
  EXPECT_EQ(rs.rows[0][1].Text(), "O'Brien");
  EXPECT_EQ(rs.rows[1][0].Integer(), 2);
  EXPECT_EQ(rs.rows[1][1].Text(), "345");
  // The text 1234567.89 comes back unchanged from the double column, so text bound to a number
  // column was converted, not refused or cut.
  EXPECT_EQ(rs.rows[1][2].AsText(), "1234567.89");
  EXPECT_TRUE(rs.rows[2][1].IsNull());
  EXPECT_TRUE(rs.rows[2][2].IsNull());
}

TEST_F(BatchInsertTest, NothingStaysWithoutCommit) {
  {
    // The batch goes out of scope at the closing brace without Commit, so all 100 added rows must
    // go with it.
    BatchInsert insert(conn, "t", {"id"});
    for (int i = 0; i < 100; ++i) insert.Add({i});
  }
  EXPECT_EQ(Count(), 0);
}

TEST_F(BatchInsertTest, BadInputIsRefusedWithAClearMessage) {
  // An unknown table and an unknown column both fail at construction, before any row is added.
  EXPECT_THROW(BatchInsert(conn, "no_such_table", {"id"}), sql::DbError);
  EXPECT_THROW(BatchInsert(conn, "t", {"id", "colour"}), sql::DbError);
  {
    BatchInsert insert(conn, "t", {"id", "name"});
    // One value for two columns is refused.
    EXPECT_THROW(insert.Add({1}), sql::DbError);
    try {
      insert.Add({"one", "x"});
      ADD_FAILURE() << "a text went into an integer";
    } catch (const sql::DbError& e) {
      // The message must quote the offending value, so a user can find the bad row.
      EXPECT_NE(std::string(e.what()).find("one"), std::string::npos) << e.what();
    }
    try {
      // 21 characters, one more than the VARCHAR(20) name column takes.
      insert.Add({1, std::string(21, 'x')});
      ADD_FAILURE() << "a text longer than its column";
    } catch (const sql::DbError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
  // Every Add above was refused and nothing was committed, so t stays empty.
  EXPECT_EQ(Count(), 0);
  // The connection works on after the failures.
  q.Execute({"insert into t (id) values (?)", {1}});
  // A plain insert through q succeeds after the refused batches.
  EXPECT_EQ(Count(), 1);
}

}  // namespace
}  // namespace tv::dbsetup
