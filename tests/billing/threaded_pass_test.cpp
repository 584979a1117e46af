// The pass written by a batch on a thread of its own, with its quantities and amounts bound as numbers:
// the database keeps exactly the numbers their rounded texts read as (half kopecks, binary forms below
// the half, negative balances), and a statement that fails on the batch's thread reaches the caller
// and leaves nothing written.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>

#include "billing/account_pass.h"
#include "billing_fixture.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/batch_thread.h"

namespace tv::billing::test {
namespace {

// The number the rounded text of a value reads as, which is what a text parameter stored.
double AsItsTextStores(double value, int decimals) {
  const std::string text = os::FormatFloat(decimals == 3 ? "0.000" : "0.00", value, os::kDecimalPoint);
  double read = 0;
  std::from_chars(text.data(), text.data() + text.size(), read);
  return read;
}

// Metered accounts at the tariff of 25.5: readings whose quantity times the tariff falls on a half
// kopeck, on 2.675 and on 1.005-like values, payments that leave thousandth halves and negative balances.
struct Metered {
  std::string id, pokn, pokk;
  double paid = 0;
};
const Metered kMetered[] = {
    {"501", "0", "0,010"},         {"502", "0", "0,030", 0.0005},   {"503", "0", "0,990"},
    {"504", "1,005", "3,68"},      {"505", "0", "1,005", 100.0005}, {"506", "0", "2,675", -0.0015},
    {"507", "7,7", "7,71"},        {"508", "0", "104,99"},          {"509", "0,001", "0,211", 5.3555},
    {"510", "0", "39215,69", 0.5}, {"511", "0", "0,05", 1.2745},    {"512", "0", "0,070", 1e6 + 0.0005},
};

class ThreadedPassTest : public ::testing::Test {
 protected:
  explicit ThreadedPassTest(const char* month) : f(month) {}
  void PutMetered() {
    for (const Metered& m : kMetered) {
      AccountFix a{.id = m.id, .services = {{"2", "2", "2", "", ""}},
                   .meters = {{"2", "m" + m.id, "01.01.2020", "01.01.2030", m.pokn, m.pokk}}};
      if (m.paid != 0) a.payments = {{m.paid, "о", "", "Vned"}};
      f.Put(a);
    }
    f.LoadMonth();
  }
  BillingFixture f;
};

class ThreadedPassValues : public ThreadedPassTest {
 protected:
  ThreadedPassValues() : ThreadedPassTest("k0924") {}
};

class ThreadedPassFailure : public ThreadedPassTest {
 protected:
  ThreadedPassFailure() : ThreadedPassTest("k1024") {}
};

TEST_F(ThreadedPassValues, StoresTheNumbersTheRoundedTextsReadAs) {
  PutMetered();
  program::Program& p = f.P();
  std::map<std::string, ChargeOutcome> outcomes;
  {
    sql::BatchThread batch(p.db.DataConnection);
    const int n = RecomputeAllAccounts(p.tables, ThreadedSink(p.runner, batch), f.Bounds(),
                                       {{}, [&](const PassAccount& a, const ChargeOutcome& o) { outcomes[a.rows.id] = o; }});
    EXPECT_EQ(n, static_cast<int>(std::size(kMetered)));
    batch.Commit();
  }
  for (const Metered& m : kMetered) {
    SCOPED_TRACE(m.id);
    const ChargeOutcome& o = outcomes.at(m.id);
    ASSERT_EQ(o.charge_writes.size(), 1u);
    const ChargeWrite& w = o.charge_writes[0];
    const std::vector<AmountFix> charges = f.DbRows("nach", m.id);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].kol, AsItsTextStores(w.kol, 3)) << w.kol;
    EXPECT_EQ(charges[0].summa, AsItsTextStores(w.summa, 2)) << w.summa;
    const std::vector<AmountFix> balances = f.DbRows("saldo", m.id);
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balances[0].summa, 0);
    ASSERT_TRUE(o.saldo.has_value());
    EXPECT_EQ(f.DbKartSaldo(m.id), AsItsTextStores(*o.saldo, 3)) << *o.saldo;
  }
  // The half kopecks round away from zero: 0.01 x 25.5 is 0.255, 2.675 x 25.5 is 68.2125.
  EXPECT_EQ(f.DbRows("nach", "501").at(0).summa, 0.26);
  EXPECT_EQ(f.DbRows("nach", "504").at(0).kol, 2.675);
  EXPECT_EQ(f.DbRows("nach", "504").at(0).summa, 68.21);
  EXPECT_EQ(f.DbKartSaldo("502"), 0.77);     // 0.765 -> 0.77, less 0.0005: 0.7695
  EXPECT_EQ(f.DbKartSaldo("505"), -74.371);  // 25.6275 -> 25.63, less 100.0005: -74.3705
}

TEST_F(ThreadedPassFailure, AStatementFailingOnTheBatchThreadReachesTheCommitAndNothingIsWritten) {
  PutMetered();
  // A kind too long for the charge table's column: the statements before it are sent, its insert fails.
  f.Put({.id = "599", .services = {{"123", "2", "", "", ""}}});
  f.LoadMonth();
  program::Program& p = f.P();
  {
    sql::BatchThread batch(p.db.DataConnection);
    const StatementSink sink = ThreadedSink(p.runner, batch);
    EXPECT_ANY_THROW({
      RecomputeAllAccounts(p.tables, sink, f.Bounds());
      batch.Commit();
    });
  }
  for (const Metered& m : kMetered) {
    EXPECT_TRUE(f.DbRows("nach", m.id).empty()) << m.id;
    EXPECT_TRUE(f.DbRows("saldo", m.id).empty()) << m.id;
    EXPECT_EQ(f.DbKartSaldo(m.id), 0) << m.id;
  }
  EXPECT_TRUE(f.DbRows("nach", "599").empty());
}

}  // namespace
}  // namespace tv::billing::test
