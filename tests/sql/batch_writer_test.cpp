// The batch writer: commits where the caller's pace puts them, and a failure takes back only what is
// not committed yet.

#include <gtest/gtest.h>

#include "platform/sql/batch_writer.h"
#include "platform/sql/db_error.h"
#include "support/batch_table.h"

namespace tv::sql {
namespace {

class Batch : public test::BatchTable {
 protected:
  // Two rows per unit.
  void Unit(BatchWriter& batch, int unit) {
    for (int i = 0; i < 2; ++i) batch.Run({"insert into t (id, unit) values (?, ?)", {unit * 10 + i, unit}});
    batch.EndUnit();
  }
};

TEST_F(Batch, CommitsAfterEveryNUnits) {
  BatchWriter batch(conn, BatchWriter::Every(3));
  for (int unit = 1; unit <= 7; ++unit) {
    Unit(batch, unit);
    EXPECT_EQ(Committed(), 2 * (unit / 3 * 3)) << "after unit " << unit;
  }
  EXPECT_EQ(batch.CommittedUnits(), 6);
  batch.Commit();
  EXPECT_EQ(Committed(), 14);
  EXPECT_EQ(batch.CommittedUnits(), 7);
}

TEST_F(Batch, OnceCommitsAtTheEndOnly) {
  {
    BatchWriter batch(conn, BatchWriter::Once());
    for (int unit = 1; unit <= 5; ++unit) Unit(batch, unit);
    EXPECT_EQ(Committed(), 0);
  }  // never committed: rolled back
  EXPECT_EQ(Committed(), 0);
  BatchWriter batch(conn, BatchWriter::Once());
  for (int unit = 1; unit <= 5; ++unit) Unit(batch, unit);
  batch.Commit();
  EXPECT_EQ(Committed(), 10);
}

TEST_F(Batch, AFailureTakesBackOnlyTheOpenUnits) {
  {
    BatchWriter batch(conn, BatchWriter::Every(2));
    for (int unit = 1; unit <= 3; ++unit) Unit(batch, unit);
    EXPECT_THROW(batch.Run({"insert into t (id, unit) values (?, ?)", {Value(), 4}}), DbError);  // NOT NULL
  }
  EXPECT_EQ(q.Select({"select count(*), max(unit) from t", {}}).rows[0], (std::vector<Value>{4LL, 2LL}));
  // The connection is free and in its usual state afterwards: a statement commits on its own.
  q.Execute({"insert into t (id, unit) values (?, ?)", {99, 9}});
  EXPECT_EQ(Committed(), 5);
}

}  // namespace
}  // namespace tv::sql
