// Re-indexing: empty service token strings filled from the services, every account recomputed, all of it
// in one transaction on the worker's own copy of the open month, the screen's tables reloaded after.

#include <gtest/gtest.h>

#include "billing_fixture.h"
#include "worker/jobs/job_list.h"
#include "platform/text/text.h"
#include "worker/closing/reindexing.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

TEST(ServiceTokens, EachTokenOnceInTheServicesOrder) {
  struct Case {
    std::vector<billing::ServiceRow> services;
    std::string tokens;
  } cases[] = {
      {{}, ""},
      {{{"1", "1"}}, "t1ru1d"},
      {{{"1", "1"}, {"1", "3"}, {"2", "2"}}, "t1ru1du3dt2ru2d"},
      {{{"2", "12"}, {"2", "12"}, {"1", "2"}}, "t2ru12dt1ru2d"},
      {{{"1", "5"}, {"2", "5"}, {"1", "7"}}, "t1ru5dt2ru7d"},
      {{{"1", "1"}, {"11", "11"}}, "t1ru1dt11ru11d"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceTokens(c.services), c.tokens);
}

class Reindexing : public ::testing::Test {
 protected:
  explicit Reindexing(const char* month) : f(month) {}
  void SetTokens(const std::string& id, const std::string& tokens) {
    f.P().db.PassTable.Execute({"update " + f.Table("kart") + " set UDOB=? where ID=?", {tokens, id}});
  }
  std::string ScreenTokens(const std::string& id) {
    MemTable& kart = f.P().tables.KartMemTable;
    EXPECT_TRUE(kart.Locate("id", {id}));
    return kart.FieldByName("udob").AsString();
  }
  BillingFixture f;
};

class ReindexingWrites : public Reindexing {
 protected:
  ReindexingWrites() : Reindexing("k0725") {}
};

TEST_F(ReindexingWrites, FillsEmptyTokenStringsRecomputesAndReloadsTheScreen) {
  f.Put({.id = "701", .k_chel = "2", .services = {{"1", "1"}, {"1", "3"}}});
  f.Put({.id = "702", .services = {{"2", "2"}}});
  f.Put({.id = "703", .services = {{"2", "2"}}});
  f.Put({.id = "704", .services = {{"2", "4"}}});  // its norm's tariff is missing: priced at 0, and told
  SetTokens("702", "u9d");  // kept although it no longer matches the services
  f.LoadAccount("701");     // the screen holds one account, as an opened card leaves it

  jobs::Reindexing(f.P());

  EXPECT_EQ(f.DbKartField("701", "UDOB"), "t1ru1du3d");
  EXPECT_EQ(f.DbKartField("702", "UDOB"), "u9d");
  EXPECT_EQ(f.DbKartField("703", "UDOB"), "t2ru2d");
  // Every account is charged: 702 and 703 at 10 x 25.5.
  for (const char* id : {"702", "703"}) {
    ASSERT_EQ(f.DbRows("nach", id).size(), 1u) << id;
    EXPECT_NEAR(f.DbRows("nach", id)[0].summa, 255, 1e-9) << id;
  }
  EXPECT_FALSE(f.DbRows("nach", "701").empty());
  EXPECT_EQ(f.DbKartField("704", "UDOB"), "t2ru4d");
  EXPECT_NE(f.P().g.mes.Get().find("нет тарифа 99"), std::string::npos) << f.P().g.mes.Get();
  // The screen shows the whole open month with the new strings.
  EXPECT_EQ(ScreenTokens("701"), "t1ru1du3d");
  EXPECT_EQ(ScreenTokens("703"), "t2ru2d");
  EXPECT_EQ(ScreenTokens("702"), "u9d");
}

class ReindexingAccountRows : public Reindexing {
 protected:
  ReindexingAccountRows() : Reindexing("k1125") {}
};

// An account's own row takes several updates in one run (token string, balance, mark, meter flag):
// every one lands, in the database and on the screen, whichever order the accounts' rows are written in.
TEST_F(ReindexingAccountRows, EveryUpdateOfAnAccountsRowLands) {
  f.Put({.id = "1103", .sood = "x", .saldo = 900, .services = {{"2", "2"}}});  // 255 charged: the mark goes
  f.Put({.id = "1101", .saldo = 7, .services = {{"1", "1", "1"}},
         .meters = {{"1", "m1101", "01.01.2020", "01.01.2030", "5", "9"}}});  // 4 by the meter at 40
  f.Put({.id = "1102", .services = {{"2", "2"}}, .payments = {{100, "о"}}});

  jobs::Reindexing(f.P());
  ASSERT_EQ(f.P().g.mes.Get(), "1Индексация выполнена: месяц 11.2025, лицевых счетов 3.");

  struct Want {
    const char* id;
    const char* udob;
    double saldo;
    const char* sood;
    const char* vm_pri;
  } wants[] = {{"1101", "t1ru1d", 160, "", "д"}, {"1102", "t2ru2d", 155, "", ""}, {"1103", "t2ru2d", 255, "", ""}};
  MemTable& kart = f.P().tables.KartMemTable;
  for (const Want& w : wants) {
    EXPECT_EQ(f.DbKartField(w.id, "UDOB"), w.udob) << w.id;
    EXPECT_NEAR(f.DbKartSaldo(w.id), w.saldo, 1e-9) << w.id;
    EXPECT_EQ(f.DbKartField(w.id, "SOOD"), w.sood) << w.id;
    EXPECT_EQ(f.DbKartField(w.id, "VM_PRI"), w.vm_pri) << w.id;
    ASSERT_TRUE(kart.Locate("id", {w.id})) << w.id;
    EXPECT_EQ(kart.FieldByName("udob").AsString(), w.udob) << w.id;
    EXPECT_NEAR(kart.FieldByName("saldo").AsFloat(), w.saldo, 1e-9) << w.id;
    EXPECT_EQ(kart.FieldByName("sood").AsString(), w.sood) << w.id;
    EXPECT_EQ(kart.FieldByName("vm_pri").AsString(), w.vm_pri) << w.id;
  }
}

class ReindexingFailure : public Reindexing {
 protected:
  ReindexingFailure() : Reindexing("k0825") {}
};

// An account whose stored rows hold a value that is no number (a reading "x7", residents "12abc", as older
// loads took them) is named with its number, the field in the operator's words and the value, keeps what it
// had, and the others are recomputed and written.
TEST_F(ReindexingFailure, AnAccountThatCannotBeComputedIsNamedAndTheOthersAreRecomputed) {
  f.Put({.id = "801", .services = {{"2", "2"}}});
  f.Put({.id = "802", .services = {{"1", "1", "1"}}, .meters = {{"1", "m802", "01.01.2020", "01.01.2030", "5", "x7"}}});
  f.Put({.id = "803", .k_chel = "12abc", .services = {{"1", "1"}}});
  f.Put({.id = "804", .services = {{"2", "2"}}});
  f.LoadAccount("801");

  jobs::Reindexing(f.P());
  const std::string said = f.P().g.mes.Get();
  EXPECT_EQ(said.rfind("1Индексация не выполнена", 0), std::string::npos) << said;
  EXPECT_NE(said.find("Лицевой счет " + f.DbKartField("802", "KOD") + " не пересчитан: текущие показания прибора учета \"x7\" не число"),
            std::string::npos) << said;
  EXPECT_NE(said.find("Лицевой счет " + f.DbKartField("803", "KOD") + " не пересчитан: количество проживающих \"12abc\" не число"),
            std::string::npos) << said;
  for (const char* id : {"801", "804"}) {
    EXPECT_EQ(f.DbKartField(id, "UDOB"), "t2ru2d") << id;
    ASSERT_EQ(f.DbRows("nach", id).size(), 1u) << id;
    EXPECT_NEAR(f.DbRows("nach", id)[0].summa, 255, 1e-9) << id;
  }
  for (const char* id : {"802", "803"}) EXPECT_TRUE(f.DbRows("nach", id).empty()) << id;
}

class ReindexingUnreadable : public Reindexing {
 protected:
  ReindexingUnreadable() : Reindexing("k0525") {}
};

// A month table that cannot be read ends the job before anything is written, told in Russian.
TEST_F(ReindexingUnreadable, AMonthTableThatCannotBeReadWritesNothing) {
  f.Put({.id = "901", .services = {{"2", "2"}}});
  f.P().db.PassTable.Execute({"drop table " + f.Table("plat"), {}});

  // The operator reads the refusal in Russian; the engine's text, naming the table, goes to standard error.
  testing::internal::CaptureStderr();
  jobs::Reindexing(f.P());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.P().g.mes.Get(), "1Индексация не выполнена, базы остались прежними: Ошибка базы данных.");
  EXPECT_NE(text::ToUpper(log).find(text::ToUpper(f.Table("plat"))), std::string::npos) << log;
  EXPECT_EQ(f.DbKartField("901", "UDOB"), "");
  EXPECT_TRUE(f.DbRows("nach", "901").empty());
}

}  // namespace
}  // namespace tv::worker
