// The batch on a thread of its own: statements run in the order handed over, in one transaction that
// only Commit ends; the first failure comes back to the caller and nothing of the batch stays.

#include <gtest/gtest.h>

#include "platform/sql/batch_thread.h"
#include "platform/sql/db_error.h"
#include "support/batch_table.h"

namespace tv::sql {
namespace {

class BatchOnThread : public test::BatchTable {
 protected:
  // Rows numbered 1..n, each unit's row updated by the next statement, so that order shows in the table.
  static std::vector<Statement> Unit(int unit) {
    return {{"insert into t (id, unit) values (?, ?)", {unit, 0}}, {"update t set unit = ? where id = ?", {unit, unit}}};
  }
};

TEST_F(BatchOnThread, RunsEveryStatementInOrderAndCommitsOnceAtTheEnd) {
  // More statements than one hand-over holds, and a last one that is handed over by Commit alone.
  constexpr int kUnits = 1001;
  {
    BatchThread batch(conn);
    for (int unit = 1; unit <= kUnits; ++unit) batch.Run(Unit(unit));
    batch.Run({});
    EXPECT_EQ(Committed(), 0);
    batch.Commit();
    EXPECT_EQ(Committed(), kUnits);
  }
  EXPECT_EQ(q.Select({"select count(*) from t where unit = id", {}}).rows[0][0].Integer(), kUnits);
  // The connection is free and in its usual state afterwards: a statement commits on its own.
  q.Execute({"insert into t (id, unit) values (?, ?)", {0, 0}});
  EXPECT_EQ(Committed(), kUnits + 1);
}

TEST_F(BatchOnThread, GoneWithoutCommitLeavesNothing) {
  {
    BatchThread batch(conn);
    for (int unit = 1; unit <= 600; ++unit) batch.Run(Unit(unit));
  }
  EXPECT_EQ(Committed(), 0);
  EXPECT_EQ(q.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 0);
}

TEST_F(BatchOnThread, AFailingStatementIsToldAndTakesTheWholeBatchBack) {
  // The failure early (told at a later hand-over) and as the very last statement (told by Commit).
  for (int failing_unit : {3, 700}) {
    {
      BatchThread batch(conn);
      bool told = false;
      try {
        for (int unit = 1; unit <= 700; ++unit) {
          if (unit == failing_unit)
            batch.Run({{"insert into t (id, unit) values (?, ?)", {Value(), unit}}});  // NOT NULL
          else
            batch.Run(Unit(unit));
        }
        batch.Commit();
      } catch (const DbError&) {
        told = true;
      }
      EXPECT_TRUE(told) << failing_unit;
      EXPECT_THROW(batch.Commit(), DbError) << failing_unit;  // a failed batch never commits later
    }
    EXPECT_EQ(q.Select({"select count(*) from t", {}}).rows[0][0].Integer(), 0) << failing_unit;
  }
}

}  // namespace
}  // namespace tv::sql
