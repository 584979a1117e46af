// The document panels over the demo company, end to end: the operator logs in, fills a panel with the
// keys (typed texts, pick lists, a meter box), and hands over the balance sheet from the panel's menu. A
// test job in its place selects the accounts and collects the totals through the hooks; what it gets must
// be what independent SQL over the same database says.

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <set>
#include <sstream>

#include "panel_fixture.h"
#include "panels/report.h"
#include "panels/selection_fields.h"
#include "panels/selection_filter.h"
#include "platform/sql/query.h"
#include "setup/tool_cli.h"
#include "support/prepared_folder.h"

namespace tv::panels {
namespace {

// The demo made once for a build of the test program; each test works on a copy.
void CopyDemo(const std::filesystem::path& dir) {
  const std::filesystem::path made = tv::test::PreparedFolder("demo of 400 accounts", [](const std::filesystem::path& to) {
    std::ostringstream out, err;
    const int status =
        dbsetup::RunTool({"create", (to / "demo").string(), "--accounts", "400", "--seed", "11"}, out, err);
    if (status != dbsetup::kExitOk) throw std::runtime_error("the demo could not be made: " + err.str());
  });
  test::CopyProgramFolder(made / "demo", dir);
}

// What the test job saw.
struct Outcome {
  bool legal = false;
  std::vector<std::string> ids;
  Accumulators totals;
};

// The totals SQL gives for the accounts a condition on kart selects.
struct Expected {
  std::set<std::string> ids;
  Accumulators totals;
};

class SelectionOverDemo : public test::DrivenProgram {
 protected:
  SelectionOverDemo() : DrivenProgram(CopyDemo) {
    program.jobs.Register(job::kBalanceSheet, [this] { BalanceSheetStandIn(); });
    driver.Start();
    EXPECT_EQ(Run("wait idle\nkey Enter\ntype 1234\nkey Enter\nwait idle\nget focus\n"), "focus=1\n");
    program.g.mes.TakePosted();
  }
  // The balance sheet's job as far as this issue goes: the panel read once, the selection switched on,
  // and the balances, charges and payments of the month run through their hooks.
  void BalanceSheetStandIn() {
    Outcome o;
    o.legal = program.g.focus.StartsWith("f31");
    program.loader.bazLo("saldo", false);
    program.loader.bazLo("nach", false);
    program.loader.bazLo("Plat", false);
    ScopedFilter accounts(program.tables.KartMemTable);
    std::optional<Report> report;
    if (o.legal) {
      const auto panel = ReadLegalPanel(program);
      report.emplace(job::kBalanceSheet, panel.month);
      if (after_reading) after_reading();
      FilterUr(program.tables, panel.fields, *report, accounts);
    } else {
      const auto panel = ReadIndividualPanel(program);
      report.emplace(job::kBalanceSheet, panel.month);
      if (after_reading) after_reading();
      FilterFiz(program.tables, panel.fields, *report, accounts);
    }
    ReportScope bound(*report);
    for (MemTable* t : {&program.tables.saldotMemTable, &program.tables.nachtMemTable, &program.tables.plattMemTable}) {
      ScopedFilter every_row(*t);
      every_row.Apply("");
    }
    o.ids = report->kartfilter.Ids();
    o.totals = report->totals;
    outcome.set_value(std::move(o));
  }

  Outcome Handed(const std::string& keys) {
    EXPECT_EQ(Run(keys + "wait idle\n"), "");
    auto result = outcome.get_future();
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    return result.get();
  }

  std::vector<std::vector<Value>> Rows(const std::string& sql, std::vector<Value> params = {}) {
    return program.db.PassTable.Select({sql, std::move(params)}).rows;
  }
  std::string Suffix() { return Rows("select per from period order by id desc").at(0).at(0).Text().substr(1); }

  // where: a condition on the month's accounts table k.
  Expected FromSql(const std::string& where, std::vector<Value> params) {
    const std::string m = Suffix();
    Expected e;
    for (const auto& r : Rows("select k.id, k.saldo, k.k_chel from kart" + m + " k where " + where, params)) {
      e.ids.insert(r[0].AsText());
      const double saldo = r[1].AsNumber().value_or(0);
      (saldo > 0 ? e.totals.sss : e.totals.sss2) += saldo;
      e.totals.ttt += r[2].AsNumber().value_or(0);
    }
    auto selected = [&](const std::string& table, const std::string& columns) {
      return Rows("select " + columns + " from " + table + m + " x where x.id in (select k.id from kart" + m +
                      " k where " + where + ")",
                  params);
    };
    for (const auto& r : selected("saldo", "x.summa")) {
      const double summa = r[0].AsNumber().value_or(0);
      (summa > 0 ? e.totals.saldodeb : e.totals.saldokred) += summa;
    }
    for (const auto& r : selected("nach", "x.kol, x.summa, x.pr_nach")) {
      const double kol = r[0].AsNumber().value_or(0), summa = r[1].AsNumber().value_or(0);
      if (r[2].AsText() == "2") {
        e.totals.nachkolc += kol;
        e.totals.nachsummac += summa;
      } else {
        e.totals.nachkol += kol;
        e.totals.nachsumma += summa;
        if (kol > 0) e.totals.nachkolnach += 1;
      }
    }
    const std::set<std::string> corrections = {"б", "и", "к", "п", "ф"};
    for (const auto& r : selected("plat", "x.summa, x.pr_sub, x.rab_m")) {
      const double summa = r[0].AsNumber().value_or(0);
      if (r[2].AsText() == "Vned") {
        e.totals.Vnednachsumma -= summa;
      } else if (summa < 0 || corrections.count(r[1].AsText())) {
        e.totals.platkor += summa;
      } else {
        e.totals.platop += summa;
      }
    }
    return e;
  }

  static void ExpectSame(const Outcome& got, const Expected& want) {
    EXPECT_EQ(std::set<std::string>(got.ids.begin(), got.ids.end()), want.ids);
    EXPECT_EQ(got.ids.size(), want.ids.size());  // each account once
    const Accumulators &a = got.totals, &b = want.totals;
    for (auto [x, y, name] : {std::tuple{a.sss, b.sss, "sss"}, {a.sss2, b.sss2, "sss2"}, {a.ttt, b.ttt, "ttt"},
                              {a.saldodeb, b.saldodeb, "saldodeb"}, {a.saldokred, b.saldokred, "saldokred"},
                              {a.nachkol, b.nachkol, "nachkol"}, {a.nachsumma, b.nachsumma, "nachsumma"},
                              {a.nachkolc, b.nachkolc, "nachkolc"}, {a.nachsummac, b.nachsummac, "nachsummac"},
                              {a.nachkolnach, b.nachkolnach, "nachkolnach"}, {a.platop, b.platop, "platop"},
                              {a.platkor, b.platkor, "platkor"}, {a.Vnednachsumma, b.Vnednachsumma, "Vned"}})
      EXPECT_NEAR(x, y, 0.005) << name;
  }

  // The selected accounts in the order the job walked them: settlement, street, house.
  void ExpectAddressOrder(const Outcome& got) {
    std::map<std::string, std::tuple<std::string, std::string, double>> address;
    for (const auto& r : Rows("select id, npi, uli, domi from kart" + Suffix()))
      address[r[0].AsText()] = {r[1].AsText(), r[2].AsText(), r[3].AsNumber().value_or(-1)};
    for (size_t i = 1; i < got.ids.size(); ++i) {
      const auto& [s1, u1, d1] = address[got.ids[i - 1]];
      const auto& [s2, u2, d2] = address[got.ids[i]];
      if (s1 != s2 || u1 != u2) continue;  // names follow the Russian order, which SQL does not know
      EXPECT_LE(d1, d2) << got.ids[i - 1] << " before " << got.ids[i];
    }
  }

  std::promise<Outcome> outcome;
  std::function<void()> after_reading;
};

TEST_F(SelectionOverDemo, TheIndividualsPanelWithEveryFieldEmptySelectsEveryIndividual) {
  const Outcome o = Handed("key Down\nkey Enter\nkey Right\nkey Down x3\nkey Enter\n");
  EXPECT_FALSE(o.legal);
  ExpectSame(o, FromSql("k.uf starting with 'Ф'", {}));
  ExpectAddressOrder(o);
  EXPECT_GT(o.ids.size(), 300u);
}

TEST_F(SelectionOverDemo, TheIndividualsPanelFilledWithKeysAndPicks) {
  // The settlement typed, the area picked from its list, metered accounts only.
  const Outcome o = Handed(
      "key Down\nkey Enter\n"
      "key Down\ntype основка-2\nkey Enter\nkey Enter\n"  // area: the one name containing the text
      "key Down\ntype сосн\n"                              // settlement
      "key Down x6\nkey Enter\n"                           // "С прибором"
      "key Right\nkey Right\nkey Down x3\nkey Enter\n");
  const std::string area = Rows("select id from route where name = 'Сосновка-2'").at(0).at(0).AsText();
  ExpectSame(o, FromSql("k.uf starting with 'Ф' and k.npi starting with 'Сосн' and k.raute = ? and k.vm_pri = 'д'",
                        {Value(area)}));
  EXPECT_GT(o.ids.size(), 10u);
  ExpectAddressOrder(o);
}

TEST_F(SelectionOverDemo, TheLegalPanelWithABudgetPickedAndASettlementTyped) {
  // Budget "Муниципальный бюджет" (id 2) from the list, the settlements beginning "Сосн".
  const Outcome o = Handed(
      "key Down x2\nkey Enter\nkey Down\n"
      "type ниципал\nkey Enter\nkey Enter\n"
      "type Сосн\nkey Right\nkey Down x3\nkey Enter\n");
  EXPECT_TRUE(o.legal);
  ExpectSame(o, FromSql("k.uf starting with 'Ю' and k.raion = '2' and k.np in "
                        "(select cast(id as varchar(5)) from np where name starting with 'Сосн')",
                        {}));
  EXPECT_FALSE(o.ids.empty());
  ExpectAddressOrder(o);
}

TEST_F(SelectionOverDemo, TheJobKeepsWhatThePanelHeldWhenItStarted) {
  // While the job runs, the operator changes the settlement and ticks a meter box: the job works on what
  // it read when it started.
  after_reading = [this] {
    program.loop.Invoke([this] {
      program.form.Edit69.SetText("Ивановка");
      program.form.CheckBox9.SetIsChecked(true);
    });
  };
  const Outcome o = Handed("key Down\nkey Enter\nkey Down x3\ntype Сосновка\nkey Right\nkey Down x3\nkey Enter\n");
  ExpectSame(o, FromSql("k.uf starting with 'Ф' and k.npi starting with 'Сосновка'", {}));
  EXPECT_EQ(program.form.Edit69.Text(), "Ивановка");
}

}  // namespace
}  // namespace tv::panels
