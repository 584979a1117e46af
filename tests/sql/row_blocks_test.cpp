// Writes sent several rows a statement: every value lands exactly as through the single statement, the
// rows keep their order, and a failing row takes its whole batch back with the engine's message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql/batch_writer.h"
#include "platform/sql/db_error.h"
#include "support/batch_table.h"

namespace tv::sql {
namespace {

// Every kind of column a month's tables hold; `single` is written row by row, `blocked` in blocks.
constexpr const char* kColumns =
    " (id INTEGER NOT NULL, code CHAR(10), note VARCHAR(20), name VARCHAR(12) CHARACTER SET WIN1251, "
    "amount NUMERIC(15,3), small NUMERIC(4,2), qty DOUBLE PRECISION, whole BIGINT, paid_on DATE)";

class RowBlocksTest : public test::BatchTable {
 protected:
  void SetUp() override {
    BatchTable::SetUp();
    for (const char* table : {"single", "blocked"}) q.Execute({std::string("CREATE TABLE ") + table + kColumns, {}});
  }
  // The values each statement binds, as the program binds them: texts for numbers too, nulls, doubles.
  static std::vector<std::vector<Value>> Cases() {
    return {
        {"АБ  ", "trailing  ", "Ёлка  ", "123.456", "1.5", 0.001, 9007199254740993LL, "01.02.2026"},
        {"", "", "", "0", "0.00", "", 0, Value()},
        {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()},
        {"12345", 42, "текст", -0.0005, -12.345, -1e-3, -5, "29.02.2024"},
        {"x", "\"quoted'", "'", 999999999999.999, 99.99, 1e300, 9223372036854775807LL, "31.12.1899"},
        {7, "7", "7", "-123456789.125", "0.5", "2,75", "-17", "1.1.2000"},
    };
  }
  void Write(BatchWriter& batch, const std::string& table, int copies) {
    const std::string insert = "insert into " + table +
                               " (id, code, note, name, amount, small, qty, whole, paid_on) values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const std::string update = "update " + table + " set amount=?, note=? where code=? and id=?";
    const auto cases = Cases();
    int id = 0;
    for (int copy = 0; copy < copies; ++copy)
      for (const auto& values : cases) {
        std::vector<Value> params{++id};
        params.insert(params.end(), values.begin(), values.end());
        batch.Run({insert, params});
      }
    // A run of updates of one text, some finding their row by a padded key, some the same row again:
    // the last one of a row must win.
    for (int i = 1; i <= id; ++i) batch.Run({update, {i * 1.25, "upd" + std::to_string(i), "АБ", (i - 1) % 3 + 1}});
    batch.Run({"delete from " + table + " where id=?", {2}});
    batch.Run({"update " + table + " set whole=? where id=?", {Value(), 3}});
  }
  ResultSet All(const std::string& table) {
    return q.Select({"select id, code, note, name, amount, small, qty, whole, paid_on, char_length(note) from " + table +
                         " order by id",
                     {}});
  }
};

TEST_F(RowBlocksTest, EveryValueLandsAsThroughTheSingleStatement) {
  // 6 cases times 30 copies: full blocks of 64 rows, a rest in smaller blocks and the last few rows
  // one by one, for both texts.
  constexpr int kCopies = 30;
  {
    BatchWriter single(conn, BatchWriter::Once());
    Write(single, "single", kCopies);
    single.Commit();
  }
  int blocks = 0;
  conn.SetStatementObserver([&blocks](const Statement& s, bool) { blocks += s.text.starts_with("EXECUTE BLOCK"); });
  BatchWriter blocked(conn, BatchWriter::Once().InBlocks());
  Write(blocked, "blocked", kCopies);
  blocked.Commit();
  conn.SetStatementObserver({});
  // 180 inserts and 180 updates: blocks of 64 + 64 + 32 + 16 rows and 4 single rows each.
  EXPECT_EQ(blocks, 8);

  const ResultSet want = All("single"), got = All("blocked");
  ASSERT_EQ(want.rows.size(), 6u * kCopies - 1);
  ASSERT_EQ(got.rows.size(), want.rows.size());
  for (size_t r = 0; r < want.rows.size(); ++r)
    for (size_t c = 0; c < want.rows[r].size(); ++c)
      EXPECT_EQ(got.rows[r][c], want.rows[r][c]) << "row " << r << " column " << want.columns[c].name;
  // Spot checks that the comparison compares something.
  // Row 1 is the only one its padded code finds; 178 is the last of the updates aimed at it.
  EXPECT_EQ(want.rows[0][2], Value("upd178"));
  EXPECT_EQ(want.rows[0][4].AsNumber().value_or(0), 178 * 1.25);
  EXPECT_EQ(want.rows[1][0], Value(3LL));  // 2 deleted
  EXPECT_TRUE(want.rows[1][7].IsNull());
}

TEST_F(RowBlocksTest, AFailingRowTakesTheWholeBatchBackWithTheEnginesMessage) {
  const std::string insert = "insert into t (id, unit) values (?, ?)";
  std::string single_message;
  try {
    Transaction transaction(conn);
    sql::Run(conn, {insert, {Value(), 70}});
  } catch (const DbError& e) {
    single_message = e.what();
  }
  ASSERT_FALSE(single_message.empty());
  const std::string first_line = single_message.substr(0, single_message.find('\n'));

  // The failing row in the first full block, and in the rest sent at the commit.
  for (const int failing : {40, 70}) {
    BatchWriter batch(conn, BatchWriter::Once().InBlocks());
    try {
      for (int id = 1; id <= 100; ++id) batch.Run({insert, {id == failing ? Value() : Value(id), id}});
      batch.Commit();
      ADD_FAILURE() << "row " << failing << " was accepted";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find(first_line), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Committed(), 0);
  // The connection is in its usual state afterwards.
  q.Execute({insert, {1, 1}});
  EXPECT_EQ(Committed(), 1);
}

TEST_F(RowBlocksTest, AReadAfterFlushSeesEveryRowAndOtherStatementsKeepTheirPlace) {
  BatchWriter batch(conn, BatchWriter::Once().InBlocks());
  for (int id = 1; id <= 10; ++id) batch.Run({"insert into t (id, unit) values (?, ?)", {id, 0}});
  // Another text sends the waiting rows first.
  batch.Run({"update t set unit = id where id <= 5", {}});
  for (int id = 11; id <= 13; ++id) batch.Run({"insert into t (id, unit) values (?, ?)", {id, 0}});
  batch.Flush();
  EXPECT_EQ(q.Select({"select count(*), sum(unit) from t", {}}).rows[0], (std::vector<Value>{13LL, 15LL}));
  batch.Commit();
  EXPECT_EQ(Committed(), 13);
}

}  // namespace
}  // namespace tv::sql
