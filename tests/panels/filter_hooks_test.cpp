// The report totals the filter hooks collect: case by case for the job that filters, into the report
// bound to the filtering thread only, and never failing on a value that cannot be read.

#include <gtest/gtest.h>

#include "memtable/rows.h"
#include "panels/filter_hooks.h"
#include "panels/id_list.h"
#include "panels/report.h"

namespace tv::panels {
namespace {

using testing::Load;
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

TEST(IdList, MembershipIsByWholeIdsOverTheWholeList) {
  IdList list;
  EXPECT_FALSE(list.Contains("12"));
  list.Append("112");
  EXPECT_FALSE(list.Contains("12"));
  EXPECT_FALSE(list.Contains("11"));
  list.Append("7");
  list.Append("12");
  EXPECT_TRUE(list.Contains("12"));  // the last id too
  EXPECT_TRUE(list.Contains("112"));
  list.Append("7");
  EXPECT_EQ(list.Text(), ", 112, 7, 12, 7");
  EXPECT_EQ(list.Size(), 4u);
  list.Clear();
  EXPECT_FALSE(list.Contains("7"));
  EXPECT_EQ(list.Text(), "");
}

TEST(IdList, ALongListIsNeitherCutNorNarrowed) {
  IdList list;
  for (int i = 100000; i < 101000; ++i) list.Append(std::to_string(i));
  EXPECT_GT(list.Text().size(), 1000u);
  EXPECT_TRUE(list.Contains("100999"));
  EXPECT_FALSE(list.Contains("10099"));
}

class Hooks : public ::testing::Test {
 protected:
  Hooks() {
    InstallFilterHooks(t);
    // Account 3 has an empty residents count, account 5 a balance of exactly 0.
    Load(t.KartMemTable, Accounts(),
         {Account("1", 150.0, "2", "А"), Account("2", -40.0, "3", "Б"), Account("3", 10.0, "", "В"),
          Account("5", 0.0, "1", "Г")});
    Load(t.kartdMemTable, Accounts(),
         {Account("1", 150.0, "2", "А"), Account("2", -40.0, "3", "Б"), Account("5", 0.0, "1", "Г")});
  }

  // The account tables with the columns of their address order.
  static std::vector<Column> Accounts() {
    return {{"ID", T}, {"SALDO", F}, {"K_CHEL", T}, {"NPI", T}, {"ULI", T}, {"DOMI", F}, {"KORP", T}, {"KVI", F}};
  }
  static std::vector<Value> Account(const char* id, double saldo, const char* residents, const char* settlement) {
    return {id, saldo, residents, settlement, "", Value::Null(), "", Value::Null()};
  }

  // Switches the filter of a table on (every row) with the report bound, as a job does.
  void Filter(Report& r, MemTable& table, const std::string& text = {}) {
    ReportScope bound(r);
    table.SetFiltered(false);
    table.SetFilter(text);
    table.SetFiltered(true);
    table.SetFiltered(false);
  }

  data::Tables t;
};

TEST_F(Hooks, AccountsAddBalancesByTheirSignAndResidentsAndListTheSelection) {
  Report search;  // outside a job: totals, no list
  Filter(search, t.KartMemTable);
  EXPECT_DOUBLE_EQ(search.totals.sss, 160);
  EXPECT_DOUBLE_EQ(search.totals.sss2, -40);  // the zero balance goes with the others
  EXPECT_DOUBLE_EQ(search.totals.ttt, 6);     // the empty count is 0, and fails nothing
  EXPECT_TRUE(search.kartfilter.Empty());

  Report job(job::kBalanceSheet);
  Filter(job, t.KartMemTable, "npi<>'Б'");
  EXPECT_DOUBLE_EQ(job.totals.sss, 160);
  EXPECT_DOUBLE_EQ(job.totals.sss2, 0);
  EXPECT_EQ(job.kartfilter.Text(), ", 1, 3, 5");

  Report counter;
  Filter(counter, t.kartdMemTable);
  EXPECT_DOUBLE_EQ(counter.totals.sss3, 150);
  EXPECT_DOUBLE_EQ(counter.totals.sss4, -40);
}

TEST_F(Hooks, TheWalkAroundSheetAndReindexingLeaveTheBalancesAlone) {
  for (int code : {job::kIndividualWalkAround, job::kReindexing}) {
    Report r(code);
    Filter(r, t.KartMemTable);
    EXPECT_EQ(r.totals.sss, 0) << code;
    EXPECT_EQ(r.totals.sss2, 0) << code;
    EXPECT_EQ(r.totals.ttt, 0) << code;
    EXPECT_EQ(r.kartfilter.Size(), 4u) << code;
  }
  Report walk(job::kIndividualWalkAround);
  Filter(walk, t.kartdMemTable);
  EXPECT_EQ(walk.totals.sss3, 0);
  EXPECT_EQ(walk.totals.sss4, 0);
}

TEST_F(Hooks, NoBoundReportNoTotals) {
  Report job(job::kBalanceSheet);
  t.KartMemTable.SetFiltered(true);  // no report bound on this thread
  EXPECT_EQ(job.totals.sss, 0);
  EXPECT_TRUE(job.kartfilter.Empty());
}

// Charges of the selected accounts 1, 2 and 12 (account 12 only of kind 2) and of account 112, which is
// not selected. The table walks them by kind: "02", "1", "1", "1", "2", "нет".
class ChargeHooks : public Hooks {
 protected:
  ChargeHooks() {
    Load(t.nachtMemTable, {{"ID", T}, {"KOL", F}, {"SUMMA", F}, {"PR_NACH", T}},
         {{"1", 3.0, 30.0, "1"},
          {"1", 3.0, 20.0, "2"},
          {"2", 0.0, 0.0, "1"},
          {"112", 5.0, 50.0, "1"},
          {"12", 2.0, 12.0, "02"},
          {"2", 1.0, 5.0, "нет"}});
  }
  Report Selected(int code) {
    Report r(code);
    for (const char* id : {"1", "2", "12"}) r.kartfilter.Append(id);
    return r;
  }
};

TEST_F(ChargeHooks, BalanceSheetSplitsKindTwoAndCountsChargedRows) {
  Report r = Selected(job::kBalanceSheet);
  Filter(r, t.nachtMemTable);
  EXPECT_DOUBLE_EQ(r.totals.nachkol, 4);    // 3 + 0 + 1; account 112 is not selected
  EXPECT_DOUBLE_EQ(r.totals.nachsumma, 35);
  EXPECT_DOUBLE_EQ(r.totals.nachkolnach, 2);  // the rows with a positive quantity
  EXPECT_DOUBLE_EQ(r.totals.nachkolc, 5);     // "02" is kind 2 read as a number; "нет" is no kind 2
  EXPECT_DOUBLE_EQ(r.totals.nachsummac, 32);
  EXPECT_EQ(r.kartfilter1.Text(), ", 1, 2, 2");
  EXPECT_EQ(r.kartfilter2.Text(), ", 12, 1");
  EXPECT_EQ(r.totals.sss2, 0);
}

TEST_F(ChargeHooks, ImbalanceSumsTheChargesOfKindTwoAccountsIntoSss2) {
  Report r = Selected(job::kImbalance);
  Filter(r, t.nachtMemTable);
  // A kind-2 row counts once its own append has put the account in the list: account 12, which has no
  // other row, and account 1's kind-2 row, but not its kind-1 row walked before it.
  EXPECT_DOUBLE_EQ(r.totals.sss2, 12 + 20);
}

TEST_F(ChargeHooks, MeterRealisationSplitsByTheMeteredAccounts) {
  Report r = Selected(job::kMeterRealisation);
  r.kartfilter1.Append("1");  // the account with a meter
  Filter(r, t.nachtMemTable);
  EXPECT_DOUBLE_EQ(r.totals.countskol, 3);
  EXPECT_DOUBLE_EQ(r.totals.countsumma, 30);
  EXPECT_DOUBLE_EQ(r.totals.countskolc, 3);
  EXPECT_DOUBLE_EQ(r.totals.countsummac, 20);
  EXPECT_DOUBLE_EQ(r.totals.nachkol, 1);
  EXPECT_DOUBLE_EQ(r.totals.nachsumma, 5);
  EXPECT_DOUBLE_EQ(r.totals.nachkolc, 2);
  EXPECT_DOUBLE_EQ(r.totals.nachsummac, 12);
}

class PaymentHooks : public Hooks {
 protected:
  PaymentHooks() {
    Load(t.plattMemTable, {{"ID", T}, {"SUMMA", F}, {"PR_SUB", T}, {"RAB_M", T}},
         {{"1", 100.0, "а", "Иванова"},
          {"1", -100.0, "а", "Иванова"},
          {"1", 300.0, "о", "Иванова"},
          {"1", 50.0, "к", "Иванова"},
          {"1", 0.0, "о", "Иванова"},
          {"1", 70.0, "о", "Vned"},
          {"9", 1000.0, "о", "Иванова"}});
  }
};

TEST_F(PaymentHooks, EachJobGroupsThePaymentsItsOwnWay) {
  struct Case {
    int job;
    double platop, platkor, platkol1, platkol2, vned;
  };
  const Case cases[] = {
      // The service user's payment is in neither group; a reversal cancels its payment, count included.
      {job::kBalanceSheet, 100 + 300 + 0, -100 + 50, 0, 0, -70},
      {job::kSalary, 300, 0, 0, 1, 0},
      {job::kPaymentRegister, 100 - 100 + 300 + 50, 0, 0, 0, 0},
      {job::kImbalance, 0, 100 + 300, 0, 0, -70},
      {job::kRealisation, 0, 0, 0, 0, -70},
  };
  for (const Case& c : cases) {
    Report r(c.job);
    r.kartfilter.Append("1");
    Filter(r, t.plattMemTable);
    EXPECT_DOUBLE_EQ(r.totals.platop, c.platop) << c.job;
    EXPECT_DOUBLE_EQ(r.totals.platkor, c.platkor) << c.job;
    EXPECT_DOUBLE_EQ(r.totals.platkol1, c.platkol1) << c.job;
    EXPECT_DOUBLE_EQ(r.totals.platkol2, c.platkol2) << c.job;
    EXPECT_DOUBLE_EQ(r.totals.Vnednachsumma, c.vned) << c.job;
  }
}

TEST_F(Hooks, BalanceRowsOfZeroGoWithTheCredits) {
  Load(t.saldotMemTable, {{"ID", T}, {"SUMMA", F}, {"PR_NACH", T}},
       {{"1", 80.0, "1"}, {"1", 0.0, "2"}, {"2", -15.0, "1"}, {"7", 999.0, "1"}});
  Report r(job::kBalanceSheet);
  r.kartfilter.Append("1");
  r.kartfilter.Append("2");
  Filter(r, t.saldotMemTable);
  EXPECT_DOUBLE_EQ(r.totals.saldodeb, 80);
  EXPECT_DOUBLE_EQ(r.totals.saldokred, -15);
}

TEST_F(Hooks, MetersVerifiedPastTheMonthAndUnreadableDatesNeverFail) {
  Load(t.countstMemTable, {{"ID", T}, {"VM_DK", T}},
       {{"1", "31.03.2025"}, {"1", "01.04.2025"}, {"2", ""}, {"2", "не дата"}, {"3", "15.06.2030"}});
  Report r(job::kVerificationDeadlines, data::PeriodCode::Require("k0325"));
  r.kartfilter.Append("1");
  r.kartfilter.Append("2");
  Filter(r, t.countstMemTable);
  EXPECT_EQ(r.kartfilter1.Text(), ", 1");  // past the month's last day; account 3 is not selected
  EXPECT_EQ(r.kartfilter2.Text(), ", 1, 1, 2, 2, 3");

  // The accounts that also have a meter in the list come out in kartfilter1 on the account pass.
  Report accounts(job::kVerificationDeadlines);
  accounts.kartfilter2.Append("3");
  Filter(accounts, t.KartMemTable);
  EXPECT_EQ(accounts.kartfilter1.Text(), ", 3");
}

TEST_F(Hooks, AmenitiesCountServiceRowsResidentsAndCoefficients) {
  Load(t.kart_uMemTable, {{"ID", T}, {"KOIF", T}},
       {{"1", "1,5"}, {"1", ""}, {"2", "2"}, {"3", "x"}, {"77", "1"}});
  Report r(job::kAmenities);
  for (const char* id : {"1", "2", "3", "77"}) r.kartfilter.Append(id);
  Filter(r, t.kart_uMemTable);
  EXPECT_DOUBLE_EQ(r.totals.nachkol, 5);
  EXPECT_DOUBLE_EQ(r.totals.nachsumma, 1.5 + 2 + 1);  // unreadable coefficients count 0
  EXPECT_DOUBLE_EQ(r.totals.ttt, 2 + 2 + 3 + 0);      // account 77 is not in the account table
}

}  // namespace
}  // namespace tv::panels
