// The worker's pass over every account: the same rows and balances as a worker run per account, the
// tables mirrored (new rows added at the end), left filtered to the last account, and the hooks.

#include <gtest/gtest.h>

#include "billing/account_pass.h"
#include "billing/charge_run.h"
#include "billing_fixture.h"

namespace tv::billing::test {
namespace {

// Three accounts in a month of their own (each test takes another, so that no other test's accounts
// are in it); months of 30 days.
class AccountPassTest : public ::testing::Test {
 protected:
  explicit AccountPassTest(const char* month) : f(month) {
    f.Put({.id = "401", .k_chel = "2", .services = {{"1", "1", "", "", ""}}, .payments = {{100, "о", "", "Vned"}}});
    f.Put({.id = "402", .services = {{"1", "1", "1", "", ""}}, .meters = {{"1", "m402", "01.01.2020", "01.01.2030", "5", "7"}},
           .saldo_rows = {{"1", 0, 10}}, .nach_rows = {{"1", 1, 1}}});
    f.Put({.id = "403", .sood = "В суде.", .saldo = 900, .services = {{"2", "2", "", "", ""}},
           .saldo_rows = {{"2", 0, 0}, {"5", 0, 30}}, .nach_rows = {{"2", 10, 255}, {"5", 1, 20}}});
    f.LoadMonth();
  }
  BillingFixture f;
};

class AccountPassWrites : public AccountPassTest {
 protected:
  AccountPassWrites() : AccountPassTest("k0424") {}
};

class AccountPassWithoutWrites : public AccountPassTest {
 protected:
  AccountPassWithoutWrites() : AccountPassTest("k0624") {}
};

TEST_F(AccountPassWrites, RecomputesEveryAccountAsWorkerRunsWould) {
  program::Program& p = f.P();
  std::vector<std::string> before, after;
  std::vector<double> quantities;
  const int n = RecomputeAllAccounts(p.tables, TransactionalSink(p.runner, p.db.DataConnection), f.Bounds(),
                                     {[&](const PassAccount& a) { before.push_back(a.rows.id); },
                                      [&](const PassAccount& a, const ChargeOutcome& o) {
                                        after.push_back(a.rows.id);
                                        quantities.push_back(o.nsals.value_or(0));
                                      }});
  EXPECT_EQ(n, 3);
  EXPECT_EQ(before, (std::vector<std::string>{"401", "402", "403"}));
  EXPECT_EQ(after, before);
  EXPECT_EQ(quantities, (std::vector<double>{7, 2, 0}));  // 403's last kind is the orphan 5

  // 401: 3.5 x 2 at 40; its opening row is added.
  EXPECT_EQ(f.DbRows("saldo", "401").size(), 1u);
  EXPECT_NEAR(f.DbRows("nach", "401").at(0).summa, 280, 1e-9);
  EXPECT_NEAR(f.DbKartSaldo("401"), 180, 1e-9);
  // 402: 2 by the meter.
  EXPECT_NEAR(f.DbRows("nach", "402").at(0).summa, 80, 1e-9);
  EXPECT_NEAR(f.DbKartSaldo("402"), 90, 1e-9);
  EXPECT_EQ(f.DbKartField("402", "VM_PRI"), "д");
  // 403: the orphan kind stays, charged nothing; the balance falls below 500 and the mark goes.
  ASSERT_EQ(f.DbRows("nach", "403").size(), 2u);
  EXPECT_EQ(f.DbRows("nach", "403").at(1).summa, 0);
  EXPECT_NEAR(f.DbKartSaldo("403"), 285, 1e-9);
  EXPECT_EQ(f.DbKartField("403", "SOOD"), "");

  // The tables as the database, standing on the last account.
  data::Tables& t = p.tables;
  for (MemTable* table : {&t.kart_uMemTable, &t.countsMemTable, &t.saldoMemTable, &t.nachMemTable, &t.PlatMemTable})
    EXPECT_EQ(table->Filter(), "id='403'") << table->Name();
  t.nachMemTable.SetFiltered(false);
  t.saldoMemTable.SetFiltered(false);
  EXPECT_EQ(t.nachMemTable.RecordCount(), 4);
  EXPECT_EQ(t.saldoMemTable.RecordCount(), 4);
  EXPECT_TRUE(t.nachMemTable.Locate("id;pr_nach", {Value("401"), Value("1")}));
  EXPECT_NEAR(t.nachMemTable.FieldByName("summa").AsFloat(), 280, 1e-9);
  EXPECT_TRUE(t.nachMemTable.Locate("id;pr_nach", {Value("402"), Value("1")}));
  EXPECT_NEAR(t.nachMemTable.FieldByName("summa").AsFloat(), 80, 1e-9);
  EXPECT_EQ(t.KartMemTable.RecNo(), 3);
  EXPECT_EQ(t.KartMemTable.FieldByName("sood").AsString(), "");
  t.KartMemTable.First();
  EXPECT_NEAR(t.KartMemTable.FieldByName("saldo").AsFloat(), 180, 1e-9);
}

TEST_F(AccountPassWithoutWrites, TheDatabaseStaysAsItWas) {
  const int n = RecomputeAllAccounts(f.P().tables, NoWrites(), f.Bounds());
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(f.DbRows("nach", "401").empty());
  EXPECT_NEAR(f.DbRows("nach", "402").at(0).summa, 1, 1e-9);
  EXPECT_EQ(f.DbKartField("403", "SOOD"), "В суде.");
}

}  // namespace
}  // namespace tv::billing::test
