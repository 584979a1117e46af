// Statements prepared once and run again: the values of each run bound in the form their parameters
// take, columns of every kind read back, a statement whose rows are still being read not handed out
// twice, more texts than the cache keeps, and an attachment closed and opened again.

#include <gtest/gtest.h>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::sql {
namespace {

class Prepared : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    q.Execute({"CREATE TABLE t (id INTEGER, name VARCHAR(10), amount DOUBLE PRECISION, price NUMERIC(10,2), "
               "code CHAR(3), born DATE, seen TIMESTAMP)",
               {}});
  }
  std::vector<std::vector<Value>> Rows(const std::string& select, std::vector<Value> params = {}) {
    return q.Select({select, std::move(params)}).rows;
  }
  test::TempDir dir;
  Connection conn{"DataConnection"};
  Query q{"PassTable", conn};
};

TEST_F(Prepared, EachRunBindsItsOwnValuesInTheFormOfTheParameter) {
  const std::string insert = "insert into t (id, name, amount, price) values (?, ?, ?, ?)";
  struct Case {
    std::vector<Value> in;
    std::vector<Value> out;  // id, name, amount, price as read back
  } cases[] = {
      {{1, "один", 1.5, 2.25}, {1LL, "один", 1.5, 2.25}},
      {{"2", 2, "3,5", "4.10"}, {2LL, "2", 3.5, 4.1}},  // texts for numbers, a number for a text
      {{3, Value(), "", Value()}, {3LL, Value(), Value(), Value()}},  // empty text for a float is null
      {{4LL, 7.25, 8LL, 9LL}, {4LL, "7.25", 8.0, 9.0}},
  };
  for (const Case& c : cases) q.Execute({insert, c.in});
  const auto rows = Rows("select id, name, amount, price from t order by id");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cases[i].out) << "row " << i;
}

TEST_F(Prepared, ValuesAParameterCannotTakeAreRefusedAndChangeNothing) {
  const std::string insert = "insert into t (id, name, amount) values (?, ?, ?)";
  const std::vector<std::vector<Value>> refused = {
      {"семь", "x", 1.0},                  // the database cannot read it as a whole number
      {7.5, "x", 1.0},                     // a fraction for a whole number
      {7, "x", "много"},                   // no number at all
      {7, "слишком длинный текст", 1.0},  // longer than the column
  };
  for (const auto& params : refused) EXPECT_THROW(q.Execute({insert, params}), DbError) << params[0].AsText();
  q.Execute({insert, {7, "x", 1.0}});  // the same statement runs on after the failures
  EXPECT_EQ(Rows("select count(*) from t")[0][0], Value(1LL));
}

// A text longer than its column, however long, is refused as the engine's truncation is, so that callers
// word it alike, and the value itself is never repeated in the message.
TEST_F(Prepared, ATextPastItsColumnIsATruncationThatDoesNotRepeatTheValue) {
  for (const std::string& text : {std::string(11, 'x'), std::string(64 << 20, 'x')}) {
    try {
      q.Execute({"insert into t (id, name) values (?, ?)", {1, text}});
      ADD_FAILURE() << "stored " << text.size();
    } catch (const DbError& e) {
      EXPECT_EQ(e.Failure(), DbFailure::TooLong) << e.what();
      EXPECT_EQ(std::string(e.what()).find("xxxxxxxxxxx"), std::string::npos) << std::string(e.what()).substr(0, 200);
    }
  }
  EXPECT_EQ(Rows("select count(*) from t")[0][0], Value(0LL));
}

TEST_F(Prepared, ColumnsOfEveryKindReadAsBefore) {
  q.Execute({"insert into t (id, price, code, born, seen) values (1, 12.5, 'ab', '2025-03-05', "
             "'2025-03-05 14:07:09')",
             {}});
  ResultSet rs = q.Select({"select id, price, code, born, seen, cast(null as varchar(5)), count(*) over () "
                           "from t",
                           {}});
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0], (std::vector<Value>{1LL, 12.5, "ab" + std::string(10, ' '), "05.03.2025",
                                            "05.03.2025 14:07:09", Value(), 1LL}));  // CHAR as stored: 3 x 4 bytes
  EXPECT_EQ(rs.columns[1].type, FieldType::Float);  // a scaled number
  EXPECT_EQ(rs.columns[2].type, FieldType::Text);
  EXPECT_EQ(rs.columns[4].type, FieldType::Text);
  EXPECT_EQ(rs.columns[6].type, FieldType::Integer);
}

TEST_F(Prepared, TheSameSelectOpenTwiceReadsTwoResults) {
  for (int id = 1; id <= 3; ++id) q.Execute({"insert into t (id) values (?)", {id}});
  const std::string select = "select id from t where id >= ? order by id";
  auto outer = q.Open({select, {2}});
  std::vector<Value> row;
  ASSERT_TRUE(outer->Next(row));
  EXPECT_EQ(row[0], Value(2LL));
  auto inner = q.Open({select, {1}});  // the outer one still reads: this one is prepared apart
  int n = 0;
  while (inner->Next(row)) ++n;
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(outer->Next(row));
  EXPECT_EQ(row[0], Value(3LL));
  EXPECT_FALSE(outer->Next(row));
  inner.reset();
  outer.reset();
  EXPECT_EQ(Rows(select, {3}).size(), 1u);  // and the kept one runs again
}

TEST_F(Prepared, MoreTextsThanTheCacheKeepsAndAReopenedAttachment) {
  // More distinct statements than are kept: the oldest go, each still runs when asked again.
  {
    Transaction one(conn);
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < 300; ++i)
        q.Execute({"insert into t (id, name) values (?, '" + std::to_string(i) + "')", {i}});
    one.Commit();
  }
  EXPECT_EQ(Rows("select count(*) from t")[0][0], Value(600LL));
  conn.Close();  // statements prepared on the old attachment are not used on the new one
  q.Execute({"insert into t (id, name) values (?, '0')", {1000}});
  EXPECT_EQ(Rows("select count(*) from t where name = ?", {"0"})[0][0], Value(3LL));
}

TEST_F(Prepared, ATableMadeAfterAStatementFailedOnItCanBeUsed) {
  EXPECT_THROW(q.Execute({"insert into later (id) values (?)", {1}}), DbError);
  q.Execute({"CREATE TABLE later (id INTEGER)", {}});
  q.Execute({"insert into later (id) values (?)", {1}});
  EXPECT_EQ(Rows("select id from later")[0][0], Value(1LL));
}

}  // namespace
}  // namespace tv::sql
