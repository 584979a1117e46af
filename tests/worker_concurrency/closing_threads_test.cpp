// A month closing computes both its passes on threads of their own while its connection writes: under
// the thread checker, a closing of a small month with every kind of row, and what it leaves.

#include <gtest/gtest.h>

#include <string>

#include "billing_fixture.h"
#include "worker/closing/month_closing.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

long long Count(sql::Query& q, const std::string& statement) {
  return q.Select({statement, {}}).rows.at(0).at(0).Integer();
}

TEST(ClosingOnThreads, BothPassesBesideTheConnectionLeaveTheMonthTheyComputed) {
  BillingFixture f("k0427");
  sql::Query& q = f.P().db.PassTable;
  for (int i = 0; i < 24; ++i) {
    const std::string id = std::to_string(4700 + i);
    f.Put({.id = id,
           .services = {{"1", "1", "1"}, {"2", "2"}},
           .meters = {{"1", "m" + id, "01.01.2020", "01.01.2030", "5", std::to_string(6 + i % 5)}},
           .saldo_rows = {{"1", 1, 40.0 + i}, {"2", 1, 25.5}},
           .payments = {{10.0 * (i % 4), "о"}}});
  }
  f.LoadAccount("4700");

  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, data::PeriodCode::Require("k0427"), month);
  ASSERT_EQ(closed.opened.Text(), "k0527");
  EXPECT_EQ(closed.accounts, 24);

  // Every balance and account went into the new month, in memory as in the database.
  EXPECT_EQ(Count(q, "select count(*) from SALDO0527"), 48);
  month.saldoMemTable.SetFiltered(false);
  EXPECT_EQ(month.saldoMemTable.RecordCount(), 48);
  EXPECT_EQ(Count(q, "select count(*) from KART0527"), 24);
  // Each history took its month's quantity, in both months; the new month's charges are in.
  EXPECT_EQ(Count(q, "select count(*) from KART0427 k join KART0527 n on n.ID = k.ID and n.GRAF = k.GRAF "
                     "where k.GRAF is not null and k.GRAF <> ''"),
            24);
  EXPECT_EQ(Count(q, "select count(*) from NACH0527"), Count(q, "select count(*) from NACH0427"));
  // What was owed, charged and paid is what the new month owes: the payments spread, nothing lost.
  const auto sum = [&q](const std::string& table) {
    return q.Select({"select coalesce(sum(SUMMA), 0) from " + table, {}}).rows.at(0).at(0).AsNumber().value_or(0);
  };
  EXPECT_GT(sum("NACH0427"), 0);
  EXPECT_NEAR(sum("SALDO0527"), sum("SALDO0427") + sum("NACH0427") - sum("PLAT0427"), 0.05);
}

}  // namespace
}  // namespace tv::worker
