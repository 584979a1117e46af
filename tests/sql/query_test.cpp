/*
 * Exercises Query on a Connection to a fresh database. It covers values bound through ? markers,
 * text converted into numeric columns, and engine errors surfacing as DbError while the connection
 * keeps working. It also checks parameter counts, question marks inside literals, statements that
 * commit on their own, and Transaction rolling back unless Commit is called. Further cases are a
 * no-wait transaction meeting a locked row, the SetSQL/Param/ExecSQL/Open call sequence, and
 * NumberPlaceholders.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::sql {
namespace {

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    q.Execute({"CREATE TABLE t (id INTEGER, name VARCHAR(300), amount DOUBLE PRECISION)", {}});
  }
  test::TempDir dir;
  Connection conn{"DataConnection"};
  Query q{"PassTable", conn};
};

TEST_F(QueryTest, BoundValuesRoundTripUnchanged) {
  std::string long_text;  // 290 characters, 580 bytes
  for (int i = 0; i < 290; ++i) long_text += "Ж";
  struct Case {
    Value name;
  } cases[] = {{Value("O'Brien")}, {Value("Иванов Иван Иванович")}, {Value(long_text)},
               {Value()}, {Value("'; DROP TABLE t; --")}, {Value("")}};
  int id = 0;
  for (const auto& c : cases) q.Execute({"insert into t (id, name, amount) values (?, ?, ?)", {++id, c.name, 12.5}});
  ResultSet rs = q.Select({"select id, name, amount from t order by id", {}});
  ASSERT_EQ(rs.rows.size(), std::size(cases));
  for (size_t i = 0; i < rs.rows.size(); ++i) {
    EXPECT_EQ(rs.rows[i][1], cases[i].name) << "row " << i;
    EXPECT_EQ(rs.rows[i][0], Value(static_cast<long long>(i + 1)));
    EXPECT_EQ(rs.rows[i][2], Value(12.5));
  }
  EXPECT_EQ(rs.columns[0].type, FieldType::Integer);
  EXPECT_EQ(rs.columns[1].type, FieldType::Text);
  EXPECT_EQ(rs.columns[2].type, FieldType::Float);
  // The unquoted column name comes back in upper case.
  EXPECT_EQ(rs.columns[1].name, "NAME");
}

TEST_F(QueryTest, TextParameterReachesNumericColumn) {
  // The texts "7" and "1234.56" are converted to the INTEGER and DOUBLE PRECISION columns they are
  // bound to.
  q.Execute({"insert into t (id, name, amount) values (?, ?, ?)", {"7", "x", "1234.56"}});
  ResultSet rs = q.Select({"select id, amount from t where id = ?", {"7"}});
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].Integer(), 7);
  EXPECT_DOUBLE_EQ(rs.rows[0][1].Float(), 1234.56);
}

TEST_F(QueryTest, SyntaxErrorRaisesTheDatabaseMessage) {
  try {
    q.Execute({"selec * from t", {}});
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
    // A syntax error is an ordinary failure, not a lost connection.
    EXPECT_FALSE(e.ConnectionLost());
  }
  EXPECT_THROW(q.Execute({"", {}}), DbError);
  EXPECT_THROW(q.Select({"select * from no_such_table", {}}), DbError);
  // The connection goes on working after an error.
  q.Execute({"insert into t (id) values (?)", {1}});
  EXPECT_EQ(q.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 1);
}

TEST_F(QueryTest, ParameterCountMustMatchTheMarkers) {
  // Both too few and too many values for the markers are refused.
  EXPECT_THROW(q.Execute({"insert into t (id) values (?)", {}}), DbError);
  EXPECT_THROW(q.Execute({"insert into t (id) values (1)", {2}}), DbError);
}

TEST_F(QueryTest, QuestionMarksInsideLiteralsAreText) {
  // Only the unquoted ? is a parameter, so one value matches.
  q.Execute({"insert into t (id, name) values (?, 'Что? Где?')", {1}});
  EXPECT_EQ(q.Select({"select name from t", {}}).rows[0][0].Text(), "Что? Где?");
}

TEST_F(QueryTest, EachStatementCommitsOnItsOwn) {
  q.Execute({"insert into t (id) values (?)", {1}});
  Connection other("DataConnection2");
  other.Configure(conn.Database(), test::EmbeddedCredentials());
  Query q2("PassTable2", other);
  // The second attachment only sees the row if the first statement was committed without any
  // Transaction.
  EXPECT_EQ(q2.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 1);
}

TEST_F(QueryTest, TransactionIsAllOrNothing) {
  {
    Transaction tr(conn);
    q.Execute({"insert into t (id) values (?)", {1}});
    q.Execute({"insert into t (id) values (?)", {2}});
  }  // no Commit: rolled back
  EXPECT_EQ(q.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 0);
  {
    Transaction tr(conn);
    q.Execute({"insert into t (id) values (?)", {1}});
    q.Execute({"insert into t (id) values (?)", {2}});
    tr.Commit();
  }
  EXPECT_EQ(q.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 2);
}

// A transaction that does not wait is refused at once on a row another attachment has locked, and takes
// the row once that attachment has let it go; a second attachment made like the first reads the same data.
TEST_F(QueryTest, ATransactionWithoutWaitingIsRefusedOnALockedRow) {
  q.Execute({"insert into t (id) values (?)", {1}});
  Connection holder{"Holder"}, other{"Other"};
  // Both attachments point at the fixture's database.
  holder.ConfigureLike(conn);
  other.ConfigureLike(conn);
  Query held("Holder", holder), asking("Other", other);
  auto lock = [](Query& query) { query.Select({"select id from t where id = 1 with lock", {}}); };
  {
    Transaction holding(holder);
    lock(held);
    // The lock attempt runs on its own thread so that a blocking wait would show as a timeout
    // rather than hang the test.
    auto refused = std::async(std::launch::async, [&] {
      Transaction asked(other, Transaction::Wait::No);
      lock(asking);
    });
    // A waiting transaction would stay here until the holder ends: the hang is the failure.
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // get() rethrows the DbError raised inside the thread.
    EXPECT_THROW(refused.get(), DbError);
  }
  // holding ended without Commit, so its rollback has released the row lock.
  Transaction asked(other, Transaction::Wait::No);
  EXPECT_NO_THROW(lock(asking));
  asked.Commit();
}

TEST_F(QueryTest, StepByStepForm) {
  q.SetSQL("insert into t (id, name) values (?, ?)");
  // Param calls chain and bind in marker order.
  q.Param(5).Param("пять");
  q.ExecSQL();
  q.SetSQL("select name from t where id=?");
  q.Param(5);
  auto cursor = q.Open();
  std::vector<Value> row;
  ASSERT_TRUE(cursor->Next(row));
  EXPECT_EQ(row[0].Text(), "пять");
  EXPECT_FALSE(cursor->Next(row));
  // SQL() returns the last text given to SetSQL.
  EXPECT_EQ(q.SQL(), "select name from t where id=?");
}

TEST(NumberPlaceholders, SkipsQuotedText) {
  size_t n = 0;
  // Markers inside single-quoted literals and double-quoted names stay as they are; the others
  // become :p1, :p2 in order, and their count is written through n.
  EXPECT_EQ(NumberPlaceholders("a=? and b='?' and \"c?\"=?", &n), "a=:p1 and b='?' and \"c?\"=:p2");
  EXPECT_EQ(n, 2u);
}

}  // namespace
}  // namespace tv::sql
