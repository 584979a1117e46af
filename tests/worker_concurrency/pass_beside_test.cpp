// A pass computing on a thread of its own beside the connection: its statements run in its order, between
// the caller's own, in the caller's transaction; its failure comes back to the caller; a caller that gives
// up stops the pass, also when the pass waits for room.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/sql/batch_writer.h"
#include "support/batch_table.h"
#include "worker/month/pass_beside.h"

namespace tv::worker {
namespace {

class PassBesideTest : public test::BatchTable {
 protected:
  // A row inserted and updated by the next statement: the row shows whether the two ran in order.
  static std::vector<sql::Statement> Unit(int id) {
    return {{"insert into t (id, unit) values (?, ?)", {id, 0}}, {"update t set unit = ? where id = ?", {id, id}}};
  }
};

TEST_F(PassBesideTest, RunsThePassesStatementsInItsOrderBetweenTheCallersOwnInOneTransaction) {
  // More of the pass's statements than wait at once: the pass waits for room and goes on.
  constexpr int kPassUnits = 20000, kOwn = 300;
  q.Execute({"CREATE INDEX t_id ON t (id)", {}});  // each update finds its row at once
  {
    sql::BatchWriter batch(conn, sql::BatchWriter::Once());
    PassBeside pass([](const billing::StatementSink& out) {
      for (int id = 1; id <= kPassUnits; ++id) out(Unit(id));
    });
    for (int own = 1; own <= kOwn; ++own) {
      batch.Run({"insert into t (id, unit) values (?, ?)", {-own, -own}});
      pass.RunReady(batch);
    }
    pass.RunAll(batch);
    EXPECT_EQ(Committed(), 0);
    batch.Commit();
  }
  EXPECT_EQ(Committed(), kPassUnits + kOwn);
  EXPECT_EQ(q.Select({"select count(*) from t where id > 0 and unit = id", {}}).rows[0][0].Integer(), kPassUnits);
  EXPECT_EQ(q.Select({"select count(*) from t where id < 0 and unit = id", {}}).rows[0][0].Integer(), kOwn);
}

TEST_F(PassBesideTest, ThePassesFailureIsThrownToTheCallerAndNothingStays) {
  {
    sql::BatchWriter batch(conn, sql::BatchWriter::Once());
    PassBeside pass([](const billing::StatementSink& out) {
      for (int id = 1; id <= 50; ++id) out(Unit(id));
      throw std::runtime_error("Лицевой счёт 51: нет тарифа");
    });
    try {
      pass.RunAll(batch);
      ADD_FAILURE() << "the pass's failure was not told";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Лицевой счёт 51: нет тарифа");
    }
  }
  EXPECT_EQ(Committed(), 0);
}

TEST_F(PassBesideTest, ACallerThatGivesUpStopsThePassAtItsNextHandOver) {
  // The caller never takes a statement: the pass fills the room, waits, and is stopped there; an endless
  // pass would otherwise keep the destructor waiting for ever.
  std::atomic<int> handed{0};
  {
    PassBeside pass([&](const billing::StatementSink& out) {
      for (int id = 1;; ++id) {
        out(Unit(id));
        ++handed;
      }
    });
    while (handed.load() < 100) std::this_thread::yield();
  }
  EXPECT_GE(handed.load(), 100);
  EXPECT_LT(handed.load(), 20000);
  EXPECT_EQ(Committed(), 0);
}

}  // namespace
}  // namespace tv::worker
