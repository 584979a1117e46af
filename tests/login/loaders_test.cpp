// The loaders after the login: the reference books and the month's accounts in memory, the month's bounds,
// the start summary on known sums, the main screen switched on with its chart, the clock that stands still
// during a job, and a failing load that says so and lets Esc close the program.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/login/start_summary.h"
#include "login_fixture.h"
#include "worker/month/month_tables.h"

namespace tv::login::test {
namespace {

using Loaders = LoginTest;

// Adds a charge of the given kind to March 2025's charges table; every row takes ID 1 and a
// quantity of 1, so only the kind and the sum vary.
void Charge(LoginTest& t, const char* kind, double sum) {
  t.Main().Execute({"insert into nach0325 (ID, KOL, SUMMA, PR_NACH) values (?, ?, ?, ?)", {"1", 1.0, sum, kind}});
}

void Payment(LoginTest& t, Value kind, double sum) {
  t.Main().Execute({"insert into plat0325 (ID, SUMMA, DAT, PR_SUB) values (?, ?, ?, ?)", {"1", sum, "05.03.2025", kind}});
}

// Counts after one login: korr and tarif get the test's one row each, vid_nachis the fixture's
// three kinds, and both account tables the fixture's three accounts, while the listed books load
// open but empty.
TEST_F(Loaders, TheReferenceBooksAndTheAccountsAreInMemory) {
  Main().Execute({"insert into korr (ID, kod, name, kvit) values (?, ?, ?, ?)", {1, "о", "Оплата", "1"}});
  Main().Execute({"insert into tarif0325 (ID, KOD, NAME, TARIF) values (?, ?, ?, ?)", {1, "1", "Вода", 40.5}});
  Start();
  LogIn(kCashierPassword);
  const data::Tables& t = station->program.tables;
  EXPECT_EQ(t.korrMemTable.RecordCount(), 1);
  EXPECT_EQ(t.vid_nachisMemTable.RecordCount(), 3);
  EXPECT_EQ(t.smscentr.RecordCount(), 1);
  EXPECT_EQ(t.lastMemTable.RecordCount(), 1);
  EXPECT_EQ(t.tarifMemTable.RecordCount(), 1);
  EXPECT_TRUE(t.udobMemTable.Active());
  for (const MemTable* empty : {&t.model_priborMemTable, &t.grafMemTable, &t.KontMemTable, &t.mestoMemTable,
                                &t.pribuchMemTable, &t.NPMemTable, &t.UlMemTable, &t.routeMemTable, &t.RaionMemTable})
    EXPECT_TRUE(empty->Active() && empty->IsEmpty()) << empty->Name();
  EXPECT_EQ(t.KartMemTable.RecordCount(), 3);
  EXPECT_EQ(t.kartdMemTable.RecordCount(), 3);
  EXPECT_EQ(station->program.loader.karti, 1);
  EXPECT_EQ(station->program.loader.peri, 1);
  // March 2025: 01.03 00:00 to 31.03 23:59:59.999.
  EXPECT_EQ(Run("get dn\nget dd\n"), "dn=45717\ndd=31\n");
  // 45747 is 30 days after 45717, so 31 March; one day on, less one millisecond as a fraction of a
  // day, gives the month's last moment.
  EXPECT_NEAR(station->program.g.dk, 45747 + 1 - 0.001 / 86400, 1e-9);
}

// Kind 1 gives 100.5 + 20.25 = 120.75; the 'о' payment gives the paid 100,00, while 'б' 20 and 'к'
// 1.5 make the changed 21,50.
TEST_F(Loaders, TheStartSummaryShowsTheMonthsSums) {
  Charge(*this, "1", 100.5);
  Charge(*this, "1", 20.25);
  Charge(*this, "2", 10);   // kind 2 sums to 0: no paragraph
  Charge(*this, "2", -10);  // kind 3 has no charges: no paragraph
  Payment(*this, "о", 100);
  Payment(*this, "б", 20);
  Payment(*this, "к", 1.5);
  Payment(*this, Value::Null(), 5);  // counted in neither sum
  Start();
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("show vizar\n"),
            "vizar.Text=Холодное водоснабжение начислено: \\n120,75 руб.\\n\\nОплачено: \\n100,00 руб. "
            "\\n\\nИзменено: \\n21,50 руб. \n");
}

// Kind 2's sum rounds to 1234567,89 and kind 3's 0.5 shows as 0,50; with no 'о' payment, the 20 of
// kind 'б' brings neither the paid nor the changed paragraph.
TEST_F(Loaders, AMonthOfCorrectionsOnlyShowsNeitherPaymentsNorCorrections) {
  Charge(*this, "2", 1234567.891);
  Charge(*this, "3", 0.5);
  Payment(*this, "б", 20);
  Start();
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("show vizar\n"),
            "vizar.Text=Водоотведение начислено: \\n1234567,89 руб.\\n\\nПолив начислено: \\n0,50 руб.\n");
}

TEST_F(Loaders, PaymentsWithoutCorrectionsShowAPaidSumOnly) {
  Payment(*this, "о", 99.999);
  Start();
  // 99.999 rounds to 100,00, and the text opens with two line breaks because it follows the charge
  // paragraphs in the full summary.
  EXPECT_EQ(PaymentsSummary(station->program.db.PassTable, data::PeriodCode::Require("k0325")),
            "\n\nОплачено: \n100,00 руб. ");
  EXPECT_EQ(PaymentsSummary(station->program.db.PassTable, data::PeriodCode::Require("k0225")), "");  // no such table
}

// Before the login the chart is off and empty. Afterwards PlotGrid1P is 11, one series is drawn,
// Label126 shows the first graf row's month word over its 1000, and Down moves the focus from 1 to
// 2.
TEST_F(Loaders, TheMainScreenIsOnWithTheSupplierChart) {
  Main().Execute({"insert into graf (mes, nach, opl) values (?, ?, ?)", {"Январь 2025", 1000.0, 900.0}});
  Main().Execute({"insert into graf (mes, nach, opl) values (?, ?, ?)", {"Февраль 2025", 2000.0, 1500.0}});
  Start();
  EXPECT_EQ(Run("get PlotGrid1P\nshow PlotGrid1 SeriesCount\n"), "PlotGrid1P=\nPlotGrid1.SeriesCount=0\n");
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("get focus\nget PlotGrid1P\nshow PlotGrid1 SeriesCount\nshow Label126\nkey Down\nget focus\n"),
            "focus=1\nPlotGrid1P=11\nPlotGrid1.SeriesCount=1\nLabel126.Text=Январь\\r\\n1000\nfocus=2\n");
}

TEST_F(Loaders, TheClockStandsStillWhileAJobIsPendingOrRunning) {
  std::atomic<bool> release{false};
  Start();
  // Job 30 keeps its thread busy until release turns true, so the job stays pending or running as
  // long as the test needs.
  station->program.jobs.Register(30, [&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  LogIn(kCashierPassword);
  // Each clock refresh calls the fixture's time_text, which raises clock_ticks, so a count above
  // two shows the clock running after the login.
  ASSERT_TRUE(station->WaitFor([&] { return station->clock_ticks > 2; }));
  EXPECT_TRUE(station->program.form.Label4.Text().starts_with("tick "));

  station->program.jobs.HandOver("30");
  const int at_hand_over = station->clock_ticks;
  station->driver.Wait(std::chrono::milliseconds(200));  // ten ticks of the clock
  EXPECT_LE(station->clock_ticks - at_hand_over, 1);  // at most one refresh already under way
  const std::string shown = station->program.form.Label4.Text();
  station->driver.Wait(std::chrono::milliseconds(100));
  EXPECT_EQ(station->program.form.Label4.Text(), shown);

  release = true;
  ASSERT_TRUE(station->WaitFor([&] { return station->program.form.Label4.Text() != shown; }));
  EXPECT_EQ(Run("wait idle\nget focus\n"), "focus=1\n");
}

// With mesto gone the login prints no error, but the menu gets no focus, sprav2off stays empty,
// and the stop panel shows and takes the focus while the voice speaks its first sentence.
TEST_F(Loaders, AFailingReferenceBookSaysWhatFailedAndEscClosesTheProgram) {
  Main().Execute({"drop table mesto", {}});
  Start();
  EXPECT_EQ(LogIn(kCashierPassword), "");
  EXPECT_EQ(Run("get focus\nget sprav2off\nshow stop\nfocused\nspoken\n"),
            "focus=\nsprav2off=\nstop.Visible=True\nlstop\nСправочники не загружены.\n");
  const std::string status = station->program.form.lstop.Text();
  // The status names the failed table after the fixed sentence and ends with the Esc hint, all on
  // one line.
  EXPECT_TRUE(status.starts_with("Справочники не загружены. mesto: ")) << status;
  EXPECT_TRUE(status.ends_with(" Esc - выход.")) << status;
  EXPECT_EQ(status.find('\n'), std::string::npos) << status;
  const auto posted = station->program.g.mes.TakePosted();
  ASSERT_FALSE(posted.empty());
  EXPECT_TRUE(posted.back().starts_with("1Справочники не загружены. mesto: ")) << posted.back();
  // The main menu never comes on: its keys do nothing; Esc ends the program.
  EXPECT_EQ(Run("key Down\nget focus\nkey Esc\n"), "focus=\n");
  EXPECT_TRUE(station->program.form.Closed());
}

// Without March's accounts table the stop panel shows its own sentence, and Esc alone closes the
// form.
TEST_F(Loaders, AMonthWhoseAccountsCannotBeReadSaysSoToo) {
  Main().Execute({"drop table kart0325", {}});
  Start();
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("get focus\nshow stop\nfocused\n"), "focus=\nstop.Visible=True\nlstop\n");
  EXPECT_TRUE(station->program.form.lstop.Text().starts_with("Лицевые счета не загружены. ")) << station->program.form.lstop.Text();
  EXPECT_EQ(Run("key Esc\n"), "");
  EXPECT_TRUE(station->program.form.Closed());
}

TEST_F(Loaders, FebruaryOfALeapYearHas29Days) {
  auto run_main = [this](const sql::Statement& s) { Main().Execute(s); };
  auto run_messages = [this](const sql::Statement& s) { Messages().Execute(s); };
  // Adds February 2024 as period 2 with its month tables; the day values read below show that the
  // login takes this period.
  worker::CreateMonthTables(data::PeriodCode::Require("k0224"), 2, worker::DogWidth::MonthClosing, run_main,
                            run_messages);
  Start();
  LogIn(kCashierPassword);
  // 45323 is 394 days before March 2025's 45717: 366 days back to 1 February 2024, across 29
  // February, plus February 2025's 28.
  EXPECT_EQ(Run("get dn\nget dd\n"), "dn=45323\ndd=29\n");
}

}  // namespace
}  // namespace tv::login::test
