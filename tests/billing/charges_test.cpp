// Worked cases of the charge computation on a real database: one account per case, loaded as an opened
// card has it, recomputed by nach; the charge rows and the account row in the database and kopkart.

#include <gtest/gtest.h>

#include <map>

#include "cards/nach.h"
#include "billing_fixture.h"

namespace tv::billing::test {
namespace {

struct Expected {
  std::map<std::string, std::pair<double, double>> nach;  // kind -> kol, summa as written
  std::vector<std::string> saldo_kinds;
  double kopkart = 0;  // unrounded, as the charges are kept in memory
  std::string vm_pri;
  std::string mes;  // a text the run posts to mes (empty: none expected)
};

struct Case {
  const char* name;
  const char* month;
  const char* focus;  // "f54" for a worker run
  AccountFix account;
  Expected want;
};

// The balance is what the rows hold as stored: a charge counts in kopecks, as its row keeps it, so a
// balance never differs from the sum of its rows by a fraction of a kopeck.
// March 2024 has 31 days, February 2024 29. Norm 1: 3.5 per resident at 40; norm 2: 10 per account at
// 25.5. Meters are valid "01.01.2020" to "01.01.2030" unless the case says otherwise.
const Case kCases[] = {
    {"PerResidentNorm", "k0324", "112",
     {.id = "101", .k_chel = "3", .services = {{"1", "1", "", "", ""}}, .payments = {{100, "о", "", ""}}},
     // 3.5 x 3 residents = 10.5 at 40; a missing opening row is added first.
     {{{"1", {10.5, 420}}}, {"1"}, 320, ""}},
    {"PerAccountNormUpdatesTheChargeRow", "k0324", "112",
     {.id = "102", .k_chel = "3", .services = {{"2", "2", "", "", ""}}, .saldo_rows = {{"2", 0, 50}},
      .nach_rows = {{"2", 9, 229.5}}},
     {{{"2", {10, 255}}}, {"2"}, 305, ""}},
    {"PartialMonthAtBothEnds", "k0324", "112",
     {.id = "103", .services = {{"1", "1", "", "10.03.2024", "20.03.2024"}}},
     // The 10th to the 19th: the end date is the first day without the service.
     {{{"1", {3.5 / 31 * 10, 45.16}}}, {"1"}, 45.16, ""}},
    {"NormEndDateCutsTheService", "k0324", "112",
     {.id = "104", .k_chel = "2", .services = {{"1", "3", "", "", ""}}},
     {{{"1", {3.5 / 31 * 19 * 2, 171.61}}}, {"1"}, 171.61, ""}},
    {"NormStartDateCutsTheService", "k0324", "112",
     {.id = "105", .services = {{"1", "5", "", "01.01.2024", ""}}},
     {{{"1", {3.5 / 31 * 22, 99.35}}}, {"1"}, 99.35, ""}},
    {"MeterValidAllMonth", "k0324", "112",
     {.id = "106", .k_chel = "2",
      .services = {{"1", "1", "1", "", ""}},
      .meters = {{"1", "m106", "01.01.2020", "01.01.2030", "100", "112.5"}}},
     // No norm days: the reading difference alone, and the account's meters are all valid.
     {{{"1", {12.5, 500}}}, {"1"}, 500, "д"}},
    {"VerificationDateInsideTheMonth", "k0324", "112",
     {.id = "107", .vm_pri = "д",
      .services = {{"1", "1", "1", "", ""}},
      .meters = {{"1", "m107", "01.01.2020", "20.03.2024", "100", "110"}}},
     // The 20th to the 31st by norm (12 days) plus 10 by the meter.
     {{{"1", {10 + 3.5 / 31 * 12, 454.19}}}, {"1"}, 454.19, "", "1Срок поверки прибора учета до 20.03.2024\n"}},
    {"MeterInstalledMidMonth", "k0324", "112",
     {.id = "108", .services = {{"1", "1", "1", "", ""}},
      .meters = {{"1", "m108", "16.03.2024", "01.01.2030", "0", "5"}}},
     {{{"1", {5 + 3.5 / 31 * 15, 267.74}}}, {"1"}, 267.74, ""}},
    {"TwoServicesOnOneMeter", "k0324", "112",
     {.id = "109",
      .services = {{"1", "1", "1", "", ""}, {"1", "1", "1", "", ""}, {"2", "2", "1", "", ""}},
      .meters = {{"1", "m109", "01.01.2020", "01.01.2030", "10", "30"}}},
     // Counted once for water, once more for sewerage.
     {{{"1", {20, 800}}, {"2", {20, 510}}}, {"1", "2"}, 1310, "д"}},
    {"CoefficientWithAComma", "k0324", "112",
     {.id = "110", .services = {{"2", "2", "", "", "", "0,5"}}},
     {{{"2", {5, 127.5}}}, {"2"}, 127.5, ""}},
    {"FebruaryOfALeapYear", "k0224", "112",
     {.id = "201", .services = {{"1", "1", "", "15.02.2024", ""}}},
     // 29 days, of which the 15th to the 29th.
     {{{"1", {3.5 / 29 * 15, 72.41}}}, {"1"}, 72.41, ""}},
    {"OrphanKindInADisplayRun", "k0324", "112",
     {.id = "111", .services = {{"1", "1", "", "", ""}}, .saldo_rows = {{"5", 0, 30}}, .nach_rows = {{"5", 1, 20}}},
     // Kind 5 has no service any more: its charge goes, and its balance row, which holds money, stays.
     {{{"1", {3.5, 140}}}, {"1", "5"}, 170, ""}},
    {"OrphanKindOfNothingInADisplayRun", "k0324", "112",
     {.id = "114", .services = {{"1", "1", "", "", ""}}, .saldo_rows = {{"5", 0, 0}}, .nach_rows = {{"5", 1, 20}}},
     // A balance row of nothing goes with the charge.
     {{{"1", {3.5, 140}}}, {"1"}, 140, ""}},
    {"OrphanKindInAWorkerRun", "k0324", "f54",
     {.id = "112", .services = {{"1", "1", "", "", ""}}, .saldo_rows = {{"5", 0, 30}}, .nach_rows = {{"5", 1, 20}}},
     // The rows stay; the kind is recomputed to nothing.
     {{{"1", {3.5, 140}}, {"5", {0, 0}}}, {"1", "5"}, 170, ""}},
    {"MissingTariffPricesAtZero", "k0324", "f54",
     {.id = "113", .services = {{"2", "4", "", "", ""}}},
     {{{"2", {10, 0}}}, {"2"}, 0, "", "1Лицевой счёт 9113: нет тарифа 99 для вида начисления 2, начислено по цене 0."}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChargeCases : public ::testing::TestWithParam<Case> {};

TEST_P(ChargeCases, RowsAndBalance) {
  const Case& c = GetParam();
  BillingFixture f(c.month);
  f.Put(c.account);
  f.LoadAccount(c.account.id);
  program::Program& p = f.P();
  p.g.focus = c.focus;
  p.g.mes.TakePosted();

  cards::nach(p);

  EXPECT_NEAR(p.g.kopkart.load(), c.want.kopkart, 1e-9);
  const std::vector<AmountFix> rows = f.DbRows("nach", c.account.id);
  ASSERT_EQ(rows.size(), c.want.nach.size());
  for (const AmountFix& r : rows) {
    SCOPED_TRACE("kind " + r.pr_nach);
    ASSERT_TRUE(c.want.nach.contains(r.pr_nach));
    const auto [kol, summa] = c.want.nach.at(r.pr_nach);
    EXPECT_NEAR(r.kol, kol, 0.0005);  // written as "0.000"
    EXPECT_NEAR(r.summa, summa, 0.001);
  }
  std::vector<std::string> kinds;
  for (const AmountFix& s : f.DbRows("saldo", c.account.id)) kinds.push_back(s.pr_nach);
  EXPECT_EQ(kinds, c.want.saldo_kinds);
  EXPECT_NEAR(f.DbKartSaldo(c.account.id), c.want.kopkart, 0.0005);
  EXPECT_EQ(f.DbKartField(c.account.id, "VM_PRI"), c.want.vm_pri);

  // The tables mirror the database.
  data::Tables& t = p.tables;
  EXPECT_EQ(t.nachMemTable.RecordCount(), static_cast<int>(c.want.nach.size()));
  EXPECT_EQ(t.saldoMemTable.RecordCount(), static_cast<int>(c.want.saldo_kinds.size()));
  EXPECT_NEAR(t.KartMemTable.FieldByName("saldo").AsFloat(), c.want.kopkart, 0.005);
  EXPECT_EQ(t.KartMemTable.FieldByName("vm_pri").AsString(), c.want.vm_pri);
  EXPECT_EQ(t.nachMemTable.Filter(), "id='" + c.account.id + "'");

  const std::vector<std::string> posted = p.g.mes.TakePosted();
  if (c.want.mes.empty())
    EXPECT_TRUE(posted.empty()) << posted.front();
  else
    EXPECT_NE(std::find(posted.begin(), posted.end(), c.want.mes), posted.end()) << ::testing::PrintToString(posted);
}

// A balance whose third place is a half (an opening an older carry left with four places, less payments)
// is stored alike by the card and by the re-indexing, halves away from zero, above zero and below it:
// neither rewrites what the other stored.
TEST(StoredBalance, TheCardAndTheReindexingRoundAHalfAlike) {
  struct Case {
    double opening, paid;
    const char* stored;
  } cases[] = {
      {900.0045, 400, "500.005"},      {1.0045, 1, "0.005"},      {0.0045, 1, "-0.996"},
      {0.0145, 0.3, "-0.286"},         {12345.6785, 12.34, "12333.339"}, {-2.0015, 0, "-2.002"},
  };
  BillingFixture f("k0324");
  program::Program& p = f.P();
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = std::to_string(121 + n++);
    f.Put({.id = id, .saldo_rows = {{"1", 0, c.opening}}, .payments = {{c.paid, "о"}}});
    for (const char* focus : {"112", "f54", "112"}) {
      SCOPED_TRACE(std::to_string(c.opening) + " less " + std::to_string(c.paid) + ", focus " + focus);
      f.LoadAccount(id);
      p.g.focus = focus;
      cards::nach(p);
      EXPECT_EQ(f.DbKartField(id, "SALDO"), c.stored);
    }
  }
}

// Metered quantities whose readings' difference is no double exactly (885.418 - 864.748 is a hair below
// 20.67): each is charged what its quantity gives at 45.50, as readings whose difference is exact are,
// the half kopeck rounded up (20.67 m3 for 940.485, 940.49), by the card and by the worker alike.
TEST(MeteredQuantities, OneQuantityGivesOneChargeWhateverItsReadings) {
  struct Case {
    const char *previous, *current;
    double kol, summa;
  } cases[] = {
      {"864.748", "885.418", 20.67, 940.49}, {"100", "120.67", 20.67, 940.49},   {"1000,33", "1021", 20.67, 940.49},
      {"99999.999", "100020.669", 20.67, 940.49}, {"526.635", "526.665", 0.03, 1.37}, {"32.075", "33.085", 1.01, 45.96},
      {"242.081", "256.191", 14.11, 642.01},
  };
  BillingFixture f("k0324");
  program::Program& p = f.P();
  // A metered service whose norm is priced at 45.50: valid meters leave it no norm days.
  p.db.PassTable.Execute({"update or insert into " + f.Table("tarif") + " (ID, KOD, NAME, TARIF) "
                          "values (45, '45', 'Вода по счётчику', 45.5) matching (KOD)", {}});
  p.db.PassTable.Execute({"update or insert into " + f.Table("udob") + " (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) "
                          "values (45, '45', '1', '45', 'Вода по счётчику', 1, '0') matching (KOD)", {}});
  int n = 0;
  for (const Case& c : cases) {
    for (const char* focus : {"112", "f54"}) {
      const std::string id = std::to_string(141 + n++);
      SCOPED_TRACE(std::string(c.previous) + " to " + c.current + ", focus " + focus);
      f.Put({.id = id, .services = {{"1", "45", "1", "", ""}},
             .meters = {{"1", "m" + id, "01.01.2020", "01.01.2030", c.previous, c.current}}});
      f.LoadAccount(id);
      p.g.focus = focus;
      cards::nach(p);
      const std::vector<AmountFix> rows = f.DbRows("nach", id);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_NEAR(rows[0].kol, c.kol, 1e-9);
      EXPECT_NEAR(rows[0].summa, c.summa, 1e-9);
      EXPECT_NEAR(p.g.kopkart.load(), c.summa, 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worked, ChargeCases, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tv::billing::test
