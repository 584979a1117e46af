// The debtor lists and the disconnection list over the 50 000-account demo month, each from its job's
// start to the work file saved, the conversion by LibreOffice left out: the month's accounts read from the
// database into the job's own tables (job 20 reads the open month's meters too) and selected there, the
// template opened, filled and saved as .xlsx.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/tables.h"
#include "demo_database.h"
#include "document_bench.h"
#include "growth_rounds.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/list_columns.h"
#include "worker/month/account_selection.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

struct Listed {
  int selected = 0, listed = 0;
};

// One list of the demo of that size, its month's accounts read from the database as the job reads them,
// to its work file saved.
Listed MakeDebtorList(worker::DebtorKind kind, int demo_accounts, const std::filesystem::path& work_file) {
  data::Tables& t = ScreenTables(demo_accounts);
  const bool individuals = kind == worker::DebtorKind::Individuals;
  const std::string filter = individuals ? panels::IndividualFilter(t, {}) : panels::LegalFilter(t, {});
  DemoDatabase& demo = Demo(demo_accounts);
  data::Tables month;
  worker::LoadMonthColumns(demo.query, data::PeriodCode::Require("k" + demo.suffix), month, worker::kDebtorListMonth);
  MemTable& accounts = month.KartMemTable;
  worker::Select(accounts, filter, individuals ? worker::kAddressOrder : "");
  auto book = Template(worker::kDebtorListTemplate);
  worker::FillDebtorList(book->ActiveSheet(), accounts, {kind, 3000, "МУП Водоканал", Month()});
  book->Save(work_file);
  return {accounts.RecordCount(), book->ActiveSheet().UsedRange().RowsCount() - 7};
}

void DebtorList(benchmark::State& state, worker::DebtorKind kind, int demo_accounts = kBigDemoAccounts) {
  ScreenTables(demo_accounts);  // read before the clock starts
  ScreenTables(demo_accounts);  // read before the clock starts
  const auto work_file = ScratchFolder("debtor_lists") / "buf.xlsx";
  for (auto _ : state) {
    const Listed made = MakeDebtorList(kind, demo_accounts, work_file);
    state.counters["selected"] = made.selected;
    state.counters["listed"] = made.listed;
  }
}

void BM_IndividualDebtorList(benchmark::State& state) {
  DebtorList(state, worker::DebtorKind::Individuals, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_IndividualDebtorList)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The same at 50 000 and 200 000 accounts in alternated turns: the growth of each round.
void BM_IndividualDebtorListGrowth(benchmark::State& state) {
  const auto work_file = ScratchFolder("debtor_lists_growth") / "buf.xlsx";
  AlternatedGrowth(state, 3, [&work_file](int accounts) {
    benchmark::DoNotOptimize(MakeDebtorList(worker::DebtorKind::Individuals, accounts, work_file));
  });
}
BENCHMARK(BM_IndividualDebtorListGrowth)->Apply(ThreeRounds);

void BM_LegalDebtorList(benchmark::State& state) { DebtorList(state, worker::DebtorKind::LegalEntities); }
BENCHMARK(BM_LegalDebtorList)->Unit(benchmark::kMillisecond);

void BM_DisconnectionList(benchmark::State& state) {
  data::Tables& screen = ScreenTables();
  const auto work_file = ScratchFolder("disconnection_list") / "buf.xlsx";
  size_t notes = 0;
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadOpenMonthAccounts(BigDemo().query, month);
    worker::Select(month.KartMemTable, panels::IndividualFilter(screen, {}), worker::kAddressOrder);
    auto book = Template(worker::kDisconnectionTemplate);
    office::Worksheet& sheet = book->ActiveSheet();
    notes = worker::FillDisconnectionList(sheet, month.KartMemTable, month.countsMemTable, open).size();
    book->Save(work_file);
    state.counters["selected"] = month.KartMemTable.RecordCount();
    state.counters["listed"] = (sheet.UsedRange().RowsCount() - 4) / 2;
  }
  state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_DisconnectionList)->Unit(benchmark::kMillisecond);

// The same without reading the month: what the list itself costs.
void BM_DisconnectionListFill(benchmark::State& state) {
  data::Tables& screen = ScreenTables();
  data::Tables month;
  const data::PeriodCode open = worker::LoadOpenMonthAccounts(BigDemo().query, month);
  worker::Select(month.KartMemTable, panels::IndividualFilter(screen, {}), worker::kAddressOrder);
  for (auto _ : state) {
    auto book = Template(worker::kDisconnectionTemplate);
    worker::FillDisconnectionList(book->ActiveSheet(), month.KartMemTable, month.countsMemTable, open);
    benchmark::DoNotOptimize(book.get());
  }
}
BENCHMARK(BM_DisconnectionListFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
