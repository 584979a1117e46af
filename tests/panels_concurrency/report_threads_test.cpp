// Reports belong to the thread that filters: a job, a search on the event thread and the open-tasks
// counter filtering at the same time each get their own totals, and the walk-around readings come from a
// thread of their own while the job goes on.

#include <gtest/gtest.h>

#include <thread>

#include "data/tables.h"
#include "memtable/rows.h"
#include "panels/filter_hooks.h"
#include "panels/report.h"
#include "panels/walk_around_readings.h"

namespace tv::panels {
namespace {

using testing::Load;
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

// Every account table here shares this column layout, so the same hooks read all three the same
// way.
std::vector<Column> Accounts() {
  return {{"ID", T}, {"SALDO", F}, {"K_CHEL", T}, {"NPI", T}, {"ULI", T}, {"DOMI", F}, {"KORP", T}, {"KVI", F}};
}
// Only id, balance and residents vary; the address columns stay empty or null.
std::vector<Value> Account(const char* id, double saldo, const char* residents) {
  return {id, saldo, residents, "", "", Value::Null(), "", Value::Null()};
}

// Binds the report to the calling thread for this scope, then switches the filter off and on again
// so the installed hooks pass over the table's rows with this thread's report receiving the sums.
void Filter(Report& r, MemTable& table) {
  ReportScope bound(r);
  table.SetFiltered(false);
  table.SetFiltered(true);
}

// Each thread filters its own table into its own report, so any total that appears in the wrong
// report means a report leaked between threads.
TEST(ReportThreads, FilteringAtOnceEachThreadKeepsItsOwnTotals) {
  constexpr int kRounds = 200;
  data::Tables t;
  InstallFilterHooks(t);
  Load(t.KartMemTable, Accounts(), {Account("1", 150.0, "2"), Account("2", -40.0, "3")});
  Load(t.kartsMemTable, Accounts(), {Account("1", 10.0, "1"), Account("2", 20.0, "2")});
  Load(t.kartdMemTable, Accounts(), {Account("1", 150.0, "2"), Account("5", -1.0, "1")});
  Report job(job::kBalanceSheet), search, counter;
  std::thread searching([&] {
    for (int i = 0; i < kRounds; ++i) Filter(search, t.KartMemTable);
  });
  std::thread counting([&] {
    for (int i = 0; i < kRounds; ++i) Filter(counter, t.kartdMemTable);
  });
  for (int i = 0; i < kRounds; ++i) Filter(job, t.kartsMemTable);
  searching.join();
  counting.join();
  // kartsMemTable holds balances 10 and 20 and residents "1" and "2": 30 and 3 per round, times
  // 200 rounds gives 6000 and 600, and 2 ids per round.
  EXPECT_DOUBLE_EQ(job.totals.sss, 30.0 * kRounds);
  EXPECT_DOUBLE_EQ(job.totals.ttt, 3.0 * kRounds);
  EXPECT_EQ(job.kartfilter.Size(), 2u * kRounds);
  EXPECT_EQ(job.totals.sss3, 0);
  EXPECT_DOUBLE_EQ(search.totals.sss, 150.0 * kRounds);
  EXPECT_DOUBLE_EQ(search.totals.sss2, -40.0 * kRounds);
  EXPECT_TRUE(search.kartfilter.Empty());
  EXPECT_DOUBLE_EQ(counter.totals.sss3, 150.0 * kRounds);
  EXPECT_DOUBLE_EQ(counter.totals.sss4, -1.0 * kRounds);
  EXPECT_EQ(counter.totals.sss, 0);
}

TEST(ReportThreads, TheReadingsThreadReadsTheMetersWhileTheJobFiltersItsOwnTables) {
  data::Tables t;
  InstallFilterHooks(t);
  std::vector<std::vector<Value>> meters, charges;
  std::vector<std::string> ids;
  for (int i = 0; i < 500; ++i) {
    const std::string id = std::to_string(1000 + i);
    ids.push_back(id);
    meters.push_back({id, "31.12.2030", std::to_string(i), "20.03.2025"});
    charges.push_back({id, 1.0, 2.0, "1"});
  }
  Load(t.countstMemTable, {{"ID", T}, {"VM_DK", T}, {"VM_POKK", T}, {"DATA_POKK", T}}, meters);
  Load(t.nachtMemTable, {{"ID", T}, {"KOL", F}, {"SUMMA", F}, {"PR_NACH", T}}, charges);
  Report job(job::kIndividualWalkAround, data::PeriodCode::Require("k0325"));
  // The readings are gathered on their own thread from here on, while the loop below filters the
  // charges.
  WalkAroundReadings readings(t.countstMemTable, ids, std::chrono::year{2025} / 3 / 1);
  for (int i = 0; i < 20; ++i) Filter(job, t.nachtMemTable);
  const std::vector<std::string> column = readings.Column();
  ASSERT_EQ(column.size(), ids.size());
  // The last account, 1499, has reading 499, and the column keeps the order of ids.
  EXPECT_EQ(column.back(), "499\n20.03.2025 ");
  // Each of the 500 charges adds 2.0 per pass over 20 passes: 20000.
  EXPECT_DOUBLE_EQ(job.totals.nachsumma, 2.0 * 500 * 20);
}

}  // namespace
}  // namespace tv::panels
