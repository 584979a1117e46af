// Month closing on real databases: the arithmetic of the histories and the payments, a whole closing
// through the job, and a failure in the middle of the data steps that leaves the databases as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "billing_fixture.h"
#include "platform/sql/connection.h"
#include "worker/closing/month_closing.h"
#include "worker/jobs/job_list.h"

namespace tv::worker {
namespace {

using billing::test::BillingFixture;

TEST(ShiftHistory, DropsTheOldestAndAppendsTheWholeQuantity) {
  EXPECT_EQ(ShiftHistory("0,0,0,0,0,0,0,0,0,0,0,5,", 7.4), "0,0,0,0,0,0,0,0,0,0,5,7,");
  EXPECT_EQ(ShiftHistory("1,2,", 2.5), "2,3,");  // halves away from zero
  EXPECT_EQ(ShiftHistory("", 0), "0,");
  EXPECT_EQ(ShiftHistory("17", 1), "171,");  // no comma: nothing to drop
}

TEST(SpreadPayments, InProportionInWholeKopecksTheLastTakingTheRemainder) {
  struct Case {
    std::vector<double> balances;
    double payments;
    std::vector<double> expected;
  } cases[] = {
      {{600, 400}, 500, {300, 200}},
      {{0, 0}, 90, {-45, -45}},
      {{100, 100}, -50, {125, 125}},   // refunds above payments raise the balances
      {{0, 0, 0}, 90, {-30, -20, -40}},  // equal shares of what is left, the last the remainder
      {{250}, 100, {150}},
      {{}, 100, {}},
      // Whole kopecks: each row rounded, the last taking what makes the rows add up to the balance.
      {{100, 200}, 100, {66.67, 133.33}},
      {{0, 0, 0}, 100, {-33.33, -22.22, -44.45}},
      {{217.395, 182.745}, 0, {217.40, 182.74}},  // fractions an older carry left: 400,14 stays 400,14
      {{1000.01, 0.01, 0.01}, 0.01, {1000.00, 0.01, 0.01}},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = SpreadPayments(c.balances, c.payments);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
  }
}

std::vector<std::string> Column(sql::Query& q, const std::string& statement, const std::vector<Value>& params = {}) {
  std::vector<std::string> out;
  for (const auto& row : q.Select({statement, params}).rows) {
    std::string line;
    for (const Value& v : row) line += v.AsText() + "|";
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class MonthClosingJob : public ::testing::Test {
 protected:
  MonthClosingJob() : f("k1225") {}
  BillingFixture f;
};

TEST_F(MonthClosingJob, ClosesDecemberIntoJanuary) {
  // 901: metered water, 7.4 m3 this month at 40.
  f.Put({.id = "901", .services = {{"1", "1", "1"}}, .meters = {{"1", "m901", "01.01.2020", "01.01.2030", "5", "12,4"}},
         .saldo_rows = {{"1", 0, 0}}});
  f.P().db.PassTable.Execute({"update " + f.Table("kart") + " set GRAF=? where ID='901'", {"0,0,0,0,0,0,0,0,0,0,0,5,"}});
  f.Put({.id = "902", .saldo_rows = {{"1", 15, 600}, {"2", 10, 400}}, .payments = {{500, "о"}}});
  f.Put({.id = "903", .saldo_rows = {{"1", 0, 0}, {"2", 0, 0}}, .payments = {{90, "о"}}});
  f.Put({.id = "904", .saldo_rows = {{"1", 0, 100}, {"2", 0, 100}}, .payments = {{100, "о"}, {-150, "б"}}});
  f.Put({.id = "905", .payments = {{70, "о"}}});
  // 906: 10 per account at 25.5 onto its opening row.
  f.Put({.id = "906", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}});
  f.LoadAccount("906");  // the screen holds one account

  jobs::MonthClosing(f.P());
  ASSERT_EQ(f.P().g.mes.Get(), "");

  sql::Query& q = f.P().db.PassTable;
  EXPECT_EQ(Column(q, "select per from period where id=(select max(id) from period)"),
            std::vector<std::string>{"k0126|"});
  EXPECT_EQ(Column(q, "select f.rdb$character_length from rdb$relation_fields r join rdb$fields f "
                      "on r.rdb$field_source=f.rdb$field_name where r.rdb$relation_name='KART0126' "
                      "and r.rdb$field_name='DOG'"),
            std::vector<std::string>{"50|"});
  EXPECT_EQ(Column(q, "select mes, nach, opl from graf"), std::vector<std::string>{"Декабрь 2025|551|760|"});

  for (const char* kart : {"KART1225", "KART0126"})
    EXPECT_EQ(Column(q, std::string("select GRAF from ") + kart + " where ID='901'"),
              std::vector<std::string>{"0,0,0,0,0,0,0,0,0,0,5,7,|"})
        << kart;
  EXPECT_EQ(Column(q, "select VM_POKN, VM_POKK from COUNTS0126 where ID='901'"), std::vector<std::string>{"12.4|12,4|"});
  // 905 paid without any row: its credit opens a row of the first charge kind, at that kind's first price.
  EXPECT_EQ(Column(q, "select ID, PR_NACH, ID_TARIF, KOL, SUMMA from SALDO0126 where ID in ('901', '902', '903', '904', "
                      "'905', '906')"),
            (std::vector<std::string>{"901|1|1|7.4|296|", "902|1|1|7.5|300|", "902|2|1|5|200|", "903|1|1|-1.125|-45|",
                                      "903|2|1|-1.125|-45|", "904|1|1|3.125|125|", "904|2|1|3.125|125|",
                                      "905|1|1|-1.75|-70|", "906|2|1|11|300|"}));
  // The new month is recomputed: its charges are there, and nothing was paid in it yet.
  EXPECT_EQ(Column(q, "select PR_NACH, SUMMA from NACH0126 where ID='906'"), std::vector<std::string>{"2|255|"});
  EXPECT_EQ(Column(q, "select count(*) from PLAT0126"), std::vector<std::string>{"0|"});

  // A workstation still on December cannot post to it any more: the payment would miss January's balances.
  try {
    q.Execute({"insert into PLAT1225 (ID, SUMMA) values (?, ?)", {"902", 10.0}});
    ADD_FAILURE() << "a payment reached the closed month";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Месяц закрыт на другом рабочем месте"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Column(q, "select count(*) from PLAT1225 where SUMMA=10"), std::vector<std::string>{"0|"});

  sql::Query board("smstab", f.P().db.SMSCON);
  EXPECT_EQ(Column(board, "select id, polz, text from stopi0126"),
            std::vector<std::string>{"1|TARVELON|Месяц закрыт!|"});

  // The screen is on the new month, every account of it.
  data::Tables& t = f.P().tables;
  EXPECT_EQ(t.PERIODMemTable.FieldByName("per").AsString(), "k0126");
  EXPECT_EQ(t.KartMemTable.RecordCount(), 6);
  EXPECT_EQ(f.P().g.dn.load(), billing::MonthBounds::Of(data::PeriodCode::Require("k0126")).dn);
}

class MonthClosingFailure : public ::testing::Test {
 protected:
  MonthClosingFailure() : MonthClosingFailure("k0925") {}
  explicit MonthClosingFailure(const std::string& month) : f(month) {}
  // Every row of every table of both databases, and the tables themselves.
  std::vector<std::string> Dump() {
    std::vector<std::string> out;
    for (sql::Query* q : {&f.P().db.PassTable, &f.P().db.smstab}) {
      for (const std::string& table :
           Column(*q, "select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0)=0")) {
        const std::string name = table.substr(0, table.size() - 1);
        out.push_back("table " + name);
        for (std::string& row : Column(*q, "select * from " + name)) out.push_back(name + ": " + row);
      }
      for (std::string& object : Column(*q, "select rdb$trigger_name from rdb$triggers where coalesce(rdb$system_flag, 0)=0 "
                                            "union all select rdb$exception_name from rdb$exceptions"))
        out.push_back("object " + object);
    }
    return out;
  }
  static data::PeriodCode September() { return data::PeriodCode::Require("k0925"); }
  BillingFixture f;
};

TEST_F(MonthClosingFailure, AFailureInTheMiddleLeavesTheDatabasesAsTheyWereAndASecondRunCloses) {
  f.Put({.id = "951", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}, .payments = {{20, "о"}}});
  f.Put({.id = "952", .saldo_rows = {{"1", 0, 600}, {"2", 0, 400}}, .payments = {{500, "о"}}});
  const std::vector<std::string> before = Dump();

  // A step in the middle, and the last one before the commit.
  for (const char* broken : {"balances", "chart"}) {
    data::Tables month;
    EXPECT_THROW(CloseMonth(f.P().db, September(), month,
                            [broken](std::string_view step) {
                              if (step == broken) throw std::runtime_error("broken");
                            }),
                 std::runtime_error)
        << broken;
    EXPECT_EQ(Dump(), before) << broken;
  }

  data::Tables month;
  const ClosingFigures closed = CloseMonth(f.P().db, September(), month);
  EXPECT_EQ(closed.opened.Text(), "k1025");
  EXPECT_EQ(month.KartMemTable.RecordCount(), 2);
  EXPECT_EQ(Column(f.P().db.PassTable, "select SUMMA from SALDO1025 where ID='952'"),
            (std::vector<std::string>{"200|", "300|"}));
}

// The carry proven before the commit: a new month whose openings do not add up to the closed month's
// balances (here one row put off by a kopeck after the carry) is refused naming the account with both
// amounts, and nothing is changed.
TEST_F(MonthClosingFailure, ACarryThatDoesNotAddUpIsRefusedNamingTheAccountAndChangesNothing) {
  f.Put({.id = "953", .saldo_rows = {{"1", 0, 100}}});
  f.Put({.id = "954", .saldo_rows = {{"1", 0, 50}}, .payments = {{20, "о"}}});
  const std::vector<std::string> before = Dump();
  data::Tables month;
  try {
    CloseMonth(f.P().db, September(), month, [this](std::string_view step) {
      if (step == "recompute")
        f.P().db.PassTable.Execute({"update SALDO1025 set SUMMA = SUMMA + 0.01 where ID = '953'", {}});
    });
    ADD_FAILURE() << "closed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Входящее сальдо нового месяца не сходится с сальдо на конец месяца по лицевым счетам 9953 (сальдо "
              "100,00, входящее 100,01). Всего сальдо 130,00, входящее 130,01");
  }
  EXPECT_EQ(Dump(), before);
}

// Money on an account that has no balance row of its kind, or none at all, opens the next month whole.
class MonthClosingKindless : public MonthClosingFailure {
 protected:
  MonthClosingKindless() : MonthClosingFailure("k1125") {}
};

TEST_F(MonthClosingKindless, EveryKopeckOpensTheNextMonthInARowOfItsKind) {
  struct Case {
    billing::test::AccountFix account;
    std::vector<std::string> opened;  // kind|summa of the new month's rows
  } cases[] = {
      // A new account paid by a file, no service ever: the first charge kind.
      {{.id = "961", .payments = {{250.5, "б"}}}, {"1|-250.5|"}},
      // Its only service deleted (a row of nothing went with it), paid at the card before.
      {{.id = "962", .payments = {{400, "о"}}}, {"1|-400|"}},
      // A credit kept on a kind whose service was deleted: it stays on its kind.
      {{.id = "963", .services = {{"1", "1"}}, .saldo_rows = {{"1", 0, -1665.65}, {"2", 0, -1400.18}}},
       {"1|-1525.65|", "2|-1400.18|"}},
      // A charge of a kind without a balance row opens that kind's row; the other kinds are paid in proportion.
      {{.id = "964", .saldo_rows = {{"1", 0, 10}}, .nach_rows = {{"2", 1, 25.5}}}, {"1|10|", "2|25.5|"}},
      {{.id = "965", .saldo_rows = {{"1", 0, 30}}, .nach_rows = {{"2", 1, 30}}, .payments = {{30, "о"}}},
       {"1|15|", "2|15|"}},
      // Nothing, or payments that cancel out: no row.
      {{.id = "966"}, {}},
      {{.id = "967", .payments = {{100, "о"}, {-100, "б"}}}, {}},
  };
  for (const Case& c : cases) f.Put(c.account);
  data::Tables month;
  CloseMonth(f.P().db, data::PeriodCode::Require("k1125"), month);
  for (const Case& c : cases)
    EXPECT_EQ(Column(f.P().db.PassTable, "select PR_NACH, SUMMA from SALDO1225 where ID = ?", {Value(c.account.id)}),
              c.opened)
        << c.account.id;
}

// The engine refuses a statement of the closing (an index of another table already holds the new month's
// index name): the operator reads the closing's refusal in words, never the engine's English, and the
// databases stay as they were.
class MonthClosingRefused : public MonthClosingFailure {
 protected:
  MonthClosingRefused() : MonthClosingFailure("k0230") {}
};

TEST_F(MonthClosingRefused, AnEngineRefusalIsToldInTheOperatorsWords) {
  f.Put({.id = "951", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}});
  f.P().db.PassTable.Execute({"CREATE TABLE STRAY (ID VARCHAR(11))", {}});
  f.P().db.PassTable.Execute({"CREATE INDEX IX_KART0330_ID ON STRAY (ID)", {}});
  const std::vector<std::string> before = Dump();
  jobs::MonthClosing(f.P());
  const std::string said = f.P().g.mes.Get();
  EXPECT_EQ(said, "1Месяц не закрыт, открытый месяц остался прежним: Ошибка базы данных.");
  EXPECT_EQ(std::count_if(said.begin(), said.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }),
            0)
      << said;
  EXPECT_EQ(Dump(), before);
}

class MonthClosingNoNumber : public MonthClosingFailure {
 protected:
  MonthClosingNoNumber() : MonthClosingFailure("k0827") {}
};

// A stored value that is no number (NaN written by an older import) stops the closing with the account
// named, and the databases stay as they were.
TEST_F(MonthClosingNoNumber, AValueThatIsNoNumberIsNamedWithItsAccount) {
  f.Put({.id = "951", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}});
  f.Put({.id = "952", .saldo_rows = {{"1", 0, 600}}});
  f.P().db.PassTable.Execute(
      {"insert into PLAT0827 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"952", std::nan(""), "о", "Банк"}});
  const std::vector<std::string> before = Dump();
  data::Tables month;
  try {
    CloseMonth(f.P().db, data::PeriodCode::Require("k0827"), month);
    ADD_FAILURE() << "closed over a value that is no number";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Месяц k0827 не закрыт: у лицевого счета 9952 (ID 952) в таблице PLAT0827 поле SUMMA хранит \"nan\", а "
              "не число. Исправьте это значение и повторите закрытие");
  }
  EXPECT_EQ(Dump(), before);
}

class MonthClosingLegacyValue : public MonthClosingFailure {
 protected:
  MonthClosingLegacyValue() : MonthClosingFailure("k0628") {}
};

// A value the card and the loads now refuse, set before they did (by SQL here), stops the closing naming the
// account and the field in Russian, as the re-indexing names them; nothing changes. A norm's tariff code too
// long for the balance row the closing must add for its service is named the same way.
TEST_F(MonthClosingLegacyValue, AnAccountThatCannotBeComputedIsNamedWithItsFieldAndNothingChanges) {
  f.P().db.PassTable.Execute({"insert into UDOB0628 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values "
                              "(6, '6', '1', 'ABCDEF', 'Вода по длинному коду', 3.5, '1')",
                              {}});
  struct Case {
    billing::test::AccountFix account;
    std::string said;
  } cases[] = {
      {{.id = "971", .k_chel = "12abc", .services = {{"1", "1"}}}, "количество проживающих \"12abc\" не число"},
      {{.id = "972", .services = {{"1", "1", "1"}}, .meters = {{"1", "m972", "01.01.2020", "01.01.2030", "5", "25o"}}},
       "текущие показания прибора учета \"25o\" не число"},
      {{.id = "973", .services = {{"1", "6"}}},
       "код тарифа \"ABCDEF\" удобства 6 длиннее 5 символов, которые держит строка сальдо: исправьте его в "
       "справочнике удобств"},
  };
  for (const Case& c : cases) {
    f.Put(c.account);
    const std::vector<std::string> before = Dump();
    jobs::MonthClosing(f.P());
    EXPECT_EQ(f.P().g.mes.Get(), "1Месяц не закрыт, открытый месяц остался прежним: Лицевой счет 9" + c.account.id +
                                     " не пересчитан: " + c.said + ". Исправьте это значение и повторите закрытие");
    EXPECT_EQ(Dump(), before) << c.account.id;
    for (const char* table : {"KART0628", "KART_U0628", "COUNTS0628"})
      f.P().db.PassTable.Execute({std::string("delete from ") + table + " where ID = ?", {Value(c.account.id)}});
  }
}

class MonthClosingWriter : public MonthClosingFailure {
 protected:
  MonthClosingWriter() : MonthClosingFailure("k0527") {}
};

class MonthClosingBesideImport : public MonthClosingFailure {
 protected:
  MonthClosingBesideImport() : MonthClosingFailure("k0727") {}
};

TEST_F(MonthClosingWriter, AWriterOpenWhenTheClosingStartsIsWaitedForAndItsPaymentCarried) {
  const data::PeriodCode may = data::PeriodCode::Require("k0527");
  f.Put({.id = "951", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}});
  const std::vector<std::string> before = Dump();
  // Another workstation adds a payment row without touching the account's row, and has not committed.
  sql::Connection writer("Writer");
  writer.ConfigureLike(f.P().db.DataConnection);
  sql::Query insert("Writer", writer);
  {
    sql::Transaction open(writer);
    insert.Execute({"insert into PLAT0527 (ID, SUMMA, PR_SUB, RAB_M) values (?, ?, ?, ?)", {"951", 20.0, "о", "Банк"}});
    data::Tables month;
    try {
      CloseMonth(f.P().db, may, month, {}, 1);
      ADD_FAILURE() << "the month was closed under an open writer";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("всё ещё пишут на другом рабочем месте"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Dump(), before);
    open.Commit();
  }
  // Once it has committed, the closing carries its payment: 45 + 10 x 25.5 - 20.
  data::Tables month;
  CloseMonth(f.P().db, may, month, {}, 1);
  EXPECT_EQ(Column(f.P().db.PassTable, "select SUMMA from SALDO0627 where ID='951'"), std::vector<std::string>{"280|"});
  writer.Close();
}

// An import holds the open month's period row while it posts: the closing refused meanwhile says so,
// rather than that another closing runs.
TEST_F(MonthClosingBesideImport, AClosingBesideAnImportIsToldTheImportRuns) {
  const data::PeriodCode july = data::PeriodCode::Require("k0727");
  f.Put({.id = "951", .services = {{"2", "2"}}, .saldo_rows = {{"2", 1, 45}}});
  sql::Connection writer("Writer");
  writer.ConfigureLike(f.P().db.DataConnection);
  sql::Query hold("Writer", writer);
  {
    sql::Transaction open(writer);
    hold.Execute({"update period set per = per where per = ?", {"k0727"}});
    data::Tables month;
    try {
      CloseMonth(f.P().db, july, month, {}, 1);
      ADD_FAILURE() << "the month was closed under an import";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Месяц k0727 не закрыт: на другом рабочем месте в него сейчас записываются данные (загрузка файла "
                "или карточка). Повторите закрытие, когда запись закончится");
    }
  }
  data::Tables month;
  EXPECT_EQ(CloseMonth(f.P().db, july, month, {}, 1).opened.Text(), "k0827");
  writer.Close();
}

class MonthClosingTwoWorkstations : public ::testing::Test {
 protected:
  // Two programs on one pair of databases, both showing October open.
  MonthClosingTwoWorkstations() : first("k1025"), second("k1025") {}
  BillingFixture first, second;
};

TEST_F(MonthClosingTwoWorkstations, TheSecondIsRefusedOnceTheFirstClosedOrWhileItCloses) {
  first.Put({.id = "971", .services = {{"2", "2"}}, .saldo_rows = {{"2", 0, 10}}, .payments = {{30, "о"}}});
  sql::Query& q = first.P().db.PassTable;

  // A closing cut off on the other workstation has left the new month's table and the month's guard; nobody
  // holds the closing's lock, so this closing clears them first and says so.
  q.Execute({"CREATE TABLE KART1125 (ID VARCHAR(11))", {}});
  q.Execute({"CREATE EXCEPTION TV_MONTH_CLOSED 'closed'", {}});
  q.Execute({"CREATE TRIGGER TV_CLOSED_PLAT1025 FOR PLAT1025 BEFORE INSERT AS BEGIN EXCEPTION TV_MONTH_CLOSED; END", {}});
  EXPECT_EQ(ClearInterruptedClosing(second.P().db, second.P().Folder()),
            "Закрытие месяца Октябрь 2025 было прервано: его запрет записи и таблицы нового месяца убраны, месяц "
            "открыт для работы");
  EXPECT_EQ(ClearInterruptedClosing(second.P().db, second.P().Folder()), std::nullopt);
  EXPECT_EQ(Column(q, "select count(*) from rdb$relations where rdb$relation_name='KART1125'"),
            std::vector<std::string>{"0|"});
  q.Execute({"insert into PLAT1025 (ID, SUMMA) values (?, ?)", {"972", 5.0}});
  // A table of the new month without the guard is what a first load cut off leaves: told as the load's.
  q.Execute({"CREATE TABLE KART1125 (ID VARCHAR(11))", {}});

  {
    data::Tables month;
    const ClosingFigures closed = CloseMonth(first.P().db, data::PeriodCode::Require("k1025"), month);
    EXPECT_EQ(closed.cleared,
              "Загрузка шаблонов в новый месяц Ноябрь 2025 была прервана: таблицы этого месяца убраны, загрузку "
              "можно повторить");
  }
  jobs::MonthClosing(second.P());
  EXPECT_NE(second.P().g.mes.Get().find("уже закрыт на другом рабочем месте"), std::string::npos)
      << second.P().g.mes.Get();
  EXPECT_EQ(Column(q, "select per from period where per in ('k1125', 'k1225')"), std::vector<std::string>{"k1125|"});
  EXPECT_EQ(Column(q, "select SUMMA from SALDO1125 where ID='971'"), std::vector<std::string>{"235|"});
}

}  // namespace
}  // namespace tv::worker
