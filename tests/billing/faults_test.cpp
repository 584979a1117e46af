// What a run must never do: let the clamped service dates reach the service rows, leave half of its
// statements behind, depend on the meter flag it found when an account has several meters, or price at
// whatever tariff happens to be current. And what it does in an older month.

#include <gtest/gtest.h>

#include "cards/nach.h"
#include "billing_fixture.h"
#include "platform/sql/db_error.h"

namespace tv::billing::test {
namespace {

TEST(ChargeFaults, ClampedServiceDatesStayInTheRun) {
  BillingFixture f("k0324");
  f.Put({.id = "501", .services = {{"1", "3", "", "", ""}, {"1", "5", "", "", "25.03.2024"}}});
  f.LoadAccount("501");
  cards::nach(f.P());
  MemTable& services = f.P().tables.kart_uMemTable;
  services.First();
  EXPECT_EQ(services.FieldByName("data_k").AsString(), "");  // the norm ends on the 20th
  services.Next();
  EXPECT_EQ(services.FieldByName("data_n").AsString(), "");  // the norm starts on the 10th
  EXPECT_EQ(services.FieldByName("data_k").AsString(), "25.03.2024");
}

struct FlagCase {
  const char* id;
  const char* on_entry;
};

TEST(ChargeFaults, MeterFlagFromAllMetersWhateverItWas) {
  BillingFixture f("k0324");
  // One meter valid all month, one whose verification ran out: not every meter is valid.
  for (FlagCase c : {FlagCase{"511", "д"}, FlagCase{"512", ""}}) {
    SCOPED_TRACE(c.id);
    f.Put({.id = c.id,
           .vm_pri = c.on_entry,
           .services = {{"1", "1", "1", "", ""}, {"2", "2", "2", "", ""}},
           .meters = {{"1", std::string("a") + c.id, "01.01.2020", "01.01.2030", "0", "1"},
                      {"2", std::string("b") + c.id, "01.01.2020", "01.01.2024", "0", "1"}}});
    f.LoadAccount(c.id);
    cards::nach(f.P());
    EXPECT_EQ(f.DbKartField(c.id, "VM_PRI"), "");
    EXPECT_EQ(f.P().tables.KartMemTable.FieldByName("vm_pri").AsString(), "");
  }
}

TEST(ChargeFaults, AFailingStatementTakesTheRunBack) {
  BillingFixture f("k0324");
  // The charge row's kind column holds two characters: the insert of kind "123" fails after the
  // opening-balance row of the same run was written.
  f.Put({.id = "521", .services = {{"123", "1", "", "", ""}}});
  f.LoadAccount("521");
  EXPECT_THROW(cards::nach(f.P()), sql::DbError);
  EXPECT_TRUE(f.DbRows("saldo", "521").empty());
  EXPECT_TRUE(f.DbRows("nach", "521").empty());
}

TEST(ChargeFaults, AnUnreadableDateStopsTheRunBeforeAnyWrite) {
  BillingFixture f("k0324");
  f.Put({.id = "531", .services = {{"1", "1", "1", "", ""}}, .meters = {{"1", "m531", "01.01.2020", "", "0", "1"}}});
  f.LoadAccount("531");
  EXPECT_THROW(cards::nach(f.P()), std::runtime_error);
  EXPECT_TRUE(f.DbRows("saldo", "531").empty());
  EXPECT_EQ(f.P().tables.saldoMemTable.RecordCount(), 0);
}

TEST(ChargeFaults, AKindWithoutANormPricesAtZero) {
  BillingFixture f("k0324");
  f.Put({.id = "541", .services = {{"2", "404", "", "", ""}}});
  f.LoadAccount("541");
  f.P().g.mes.TakePosted();
  cards::nach(f.P());
  // The opening row gets no tariff code; the kind is charged nothing.
  ResultSet saldo = f.P().db.PassTable.Select({"select ID_TARIF from " + f.Table("saldo") + " where ID='541'", {}});
  EXPECT_EQ(saldo.rows.at(0).at(0).AsText(), "");
  EXPECT_EQ(f.DbRows("nach", "541").at(0).summa, 0);
  EXPECT_EQ(f.P().form.LabelTar.Text(), "ТАРИФ В СУММЕ 0,00");
  EXPECT_EQ(f.P().g.mes.TakePosted(),
            std::vector<std::string>{"1Лицевой счёт 9541: нет нормы 404 для вида начисления 2."});
}

TEST(ChargeFaults, InAnOlderMonthOnlyTheTablesChange) {
  BillingFixture f("k0324");
  f.Put({.id = "551", .services = {{"1", "1", "", "", ""}}});
  f.LoadAccount("551");
  MemTable& periods = f.P().tables.PERIODMemTable;
  periods.Append();
  periods.FieldByName("id").Set(2);
  periods.FieldByName("per").Set("k0424");
  periods.Post();
  periods.First();  // March is no longer the open month
  cards::nach(f.P());
  EXPECT_DOUBLE_EQ(f.P().g.kopkart.load(), 140);
  EXPECT_EQ(f.P().form.LO.Text(), "140,00");
  EXPECT_EQ(f.P().tables.nachMemTable.RecordCount(), 1);
  EXPECT_TRUE(f.DbRows("nach", "551").empty());
  EXPECT_TRUE(f.DbRows("saldo", "551").empty());
}

TEST(ChargeFaults, PaymentsOfOtherAccountsNeverReachTheBalance) {
  BillingFixture f("k0324");
  f.Put({.id = "571", .services = {{"1", "1", "", "", ""}}, .payments = {{100, "о", "", ""}}});
  f.Put({.id = "572", .services = {{"1", "1", "", "", ""}}, .payments = {{1000, "о", "", ""}, {7, "б", "", ""}}});
  f.LoadAccount("571");
  // The payments table shows the whole month unfiltered, as a job that walked it leaves it.
  MemTable& payments = f.P().tables.PlatMemTable;
  auto cursor = f.P().db.PassTable.Open({"select * from " + f.Table("plat"), {}});
  payments.LoadFrom(*cursor);
  cursor.reset();
  payments.SetFiltered(false);
  ASSERT_EQ(payments.RecordCount(), 3);
  cards::nach(f.P());
  EXPECT_DOUBLE_EQ(f.P().g.kopkart.load(), 140 - 100);
  EXPECT_DOUBLE_EQ(f.DbKartSaldo("571"), 40);
  EXPECT_EQ(payments.RecordCount(), 1) << "left filtered to the account";
}

TEST(ChargeFaults, EveryNoteOfARunReachesTheOperator) {
  BillingFixture f("k0324");
  // A meter whose verification runs out within the month, and a norm whose tariff the month lacks.
  f.Put({.id = "581",
         .services = {{"1", "1", "1", "", ""}, {"2", "4", "", "", ""}},
         .meters = {{"1", "m581", "01.01.2020", "20.03.2024", "0", "1"}}});
  f.LoadAccount("581");
  f.P().g.mes.TakePosted();
  cards::nach(f.P());
  const std::string verification = "Срок поверки прибора учета до 20.03.2024";
  const std::string tariff = "Лицевой счёт 9581: нет тарифа 99 для вида начисления 2, начислено по цене 0.";
  // The first note is shown now, the second waits for its turn on the notice panel.
  EXPECT_EQ(f.P().g.mes.TakePosted(), std::vector<std::string>{"1" + verification + "\n"});
  EXPECT_EQ(f.Voice().Texts(), std::vector<std::string>{verification + "\n"});
  const std::vector<std::string>& memo = f.P().form.Memo1.Lines();
  ASSERT_GE(memo.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(memo.end() - 2, memo.end()), (std::vector<std::string>{verification, tariff}));
}

TEST(ChargeFaults, NoAccountNoRun) {
  BillingFixture f("k0324");
  f.Put({.id = "561", .services = {{"1", "1", "", "", ""}}});
  f.LoadAccount("561");
  f.P().tables.KartMemTable.EmptyDataSet();
  EXPECT_THROW(cards::nach(f.P()), std::runtime_error);
  EXPECT_TRUE(f.DbRows("saldo", "").empty());
}

}  // namespace
}  // namespace tv::billing::test
