// Document selections over the 50 000-account demo month: the individuals' and the legal entities'
// selection switched on with the account hook collecting the totals and the id list, and the walk-around
// readings column of the individuals' selection, from one pass over the meters.

#include <benchmark/benchmark.h>

#include <map>

#include "data/tables.h"
#include "demo_database.h"
#include "growth_rounds.h"
#include "panels/filter_hooks.h"
#include "panels/selection_filter.h"
#include "panels/walk_around_readings.h"

namespace tv::bench {
namespace {

// The month and the books as the login and the worker's loads leave them, read once for each size.
data::Tables& DemoMonth(int accounts = kBigDemoAccounts) {
  static std::map<int, data::Tables*> months;
  data::Tables*& t = months[accounts];
  if (!t) {
    DemoDatabase& d = Demo(accounts);
    t = new data::Tables;
    LoadLoginTables(d, *t);
    LoadDemoTable(d, t->PERIODMemTable, "period order by id");
    t->PERIODMemTable.Last();
    LoadDemoTable(d, t->countstMemTable, "counts" + d.suffix);
    panels::InstallFilterHooks(*t);
  }
  return *t;
}

data::PeriodCode Month() { return data::PeriodCode::Require("k" + BigDemo().suffix); }

void Select(benchmark::State& state, const std::function<void(data::Tables&, panels::Report&, ScopedFilter&)>& select,
            int demo_accounts = kBigDemoAccounts) {
  data::Tables& t = DemoMonth(demo_accounts);
  size_t selected = 0;
  for (auto _ : state) {
    panels::Report report(panels::job::kBalanceSheet, Month());
    ScopedFilter accounts(t.KartMemTable);
    select(t, report, accounts);
    selected = report.kartfilter.Size();
    benchmark::DoNotOptimize(report.totals.sss);
  }
  state.counters["selected"] = static_cast<double>(selected);
}

// Every individual: the largest selection, the hook running for nine accounts in ten.
void BM_IndividualsAll(benchmark::State& state) {
  Select(
      state, [](data::Tables& t, panels::Report& r, ScopedFilter& a) { panels::FilterFiz(t, {}, r, a); },
      static_cast<int>(state.range(0)));
}
BENCHMARK(BM_IndividualsAll)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The same at 50 000 and 200 000 accounts in alternated turns: the growth of each round.
void BM_IndividualsAllGrowth(benchmark::State& state) {
  AlternatedGrowth(state, 10, [](int accounts) {
    data::Tables& t = DemoMonth(accounts);
    panels::Report report(panels::job::kBalanceSheet, Month());
    ScopedFilter selection(t.KartMemTable);
    panels::FilterFiz(t, {}, report, selection);
    benchmark::DoNotOptimize(report.totals.sss);
  });
}
BENCHMARK(BM_IndividualsAllGrowth)->Apply(ThreeRounds);

// A controller's walk: settlement, area and controller looked up, metered accounts only.
void BM_IndividualsFourFields(benchmark::State& state) {
  panels::IndividualFields f;
  f.settlement = "Сосн";
  f.area = "Сосновка-1";
  f.controller = "Петрова";
  f.with_meter = true;
  Select(state, [&f](data::Tables& t, panels::Report& r, ScopedFilter& a) { panels::FilterFiz(t, f, r, a); });
}
BENCHMARK(BM_IndividualsFourFields)->Unit(benchmark::kMillisecond);

void BM_LegalAll(benchmark::State& state) {
  Select(state, [](data::Tables& t, panels::Report& r, ScopedFilter& a) { panels::FilterUr(t, {}, r, a); });
}
BENCHMARK(BM_LegalAll)->Unit(benchmark::kMillisecond);

// The readings column of every individual, as the walk-around sheet's thread builds it.
void BM_ReadingsColumnOfAllIndividuals(benchmark::State& state) {
  data::Tables& t = DemoMonth();
  panels::Report report(panels::job::kIndividualWalkAround, Month());
  {
    ScopedFilter accounts(t.KartMemTable);
    panels::FilterFiz(t, {}, report, accounts);
  }
  const auto start = std::chrono::year{Month().Year()} / Month().Month() / 1;
  for (auto _ : state) {
    auto column = panels::ReadingsColumn(t.countstMemTable, report.kartfilter.Ids(), start);
    benchmark::DoNotOptimize(column.data());
  }
  state.counters["accounts"] = static_cast<double>(report.kartfilter.Size());
}
BENCHMARK(BM_ReadingsColumnOfAllIndividuals)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
