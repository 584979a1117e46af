// The account search over the 50 000- and 200 000-account demo months: from "Найти" to the list with its count and
// totals (the filter built from the fields, the accounts filtered in address order and summed, the list
// filled), and the pick lists' contained-text match over the largest reference book, per typed text.

#include <benchmark/benchmark.h>

#include <map>

#include "cards/account_search.h"
#include "cards/name_lists.h"
#include "data/tables.h"
#include "demo_database.h"
#include "growth_rounds.h"
#include "platform/form/event_loop.h"
#include "program/main_form.h"

namespace tv::bench {
namespace {

// The month and the books as the login leaves them, read once for each size.
data::Tables& DemoMonth(int accounts = kBigDemoAccounts) {
  static std::map<int, data::Tables*> months;
  data::Tables*& t = months[accounts];
  if (!t) {
    t = new data::Tables;
    LoadLoginTables(Demo(accounts), *t);
  }
  return *t;
}

void Search(benchmark::State& state, const cards::SearchFields& fields) {
  data::Tables& t = DemoMonth(static_cast<int>(state.range(0)));
  tv::form::EventLoop loop;
  program::TForm1 form{loop};
  cards::SearchTotals totals;
  for (auto _ : state) {
    totals = cards::FindAccounts(t.KartMemTable, cards::SearchFilter(t, fields));
    cards::ListAccounts(form, t.KartMemTable, totals);
    benchmark::DoNotOptimize(totals.debt);
  }
  state.counters["found"] = totals.found;
}

// Settlement, street, budget and the lower balance: a street's debtors.
void BM_SearchFourFields(benchmark::State& state) {
  Search(state, {.settlement = "Сосн", .street = "Лес", .budget = "Насел", .balance_from = "100"});
}
BENCHMARK(BM_SearchFourFields)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Every account of the month listed.
void BM_SearchNoField(benchmark::State& state) { Search(state, {}); }
BENCHMARK(BM_SearchNoField)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Both searches at 50 000 and 200 000 accounts in alternated turns: the growth of each round.
void SearchGrowth(benchmark::State& state, const cards::SearchFields& fields) {
  tv::form::EventLoop loop;
  program::TForm1 form{loop};
  AlternatedGrowth(state, 10, [&](int accounts) {
    data::Tables& t = DemoMonth(accounts);
    const cards::SearchTotals totals = cards::FindAccounts(t.KartMemTable, cards::SearchFilter(t, fields));
    cards::ListAccounts(form, t.KartMemTable, totals);
    benchmark::DoNotOptimize(totals.debt);
  });
}
void BM_SearchFourFieldsGrowth(benchmark::State& state) {
  SearchGrowth(state, {.settlement = "Сосн", .street = "Лес", .budget = "Насел", .balance_from = "100"});
}
BENCHMARK(BM_SearchFourFieldsGrowth)->Apply(ThreeRounds);
void BM_SearchNoFieldGrowth(benchmark::State& state) { SearchGrowth(state, {}); }
BENCHMARK(BM_SearchNoFieldGrowth)->Apply(ThreeRounds);

// One typed character more in a reference field: the names that contain the text, over the street book
// (the largest), and the street list with its settlements.
void BM_PickListContainedText(benchmark::State& state) {
  data::Tables& t = DemoMonth();
  size_t items = 0;
  for (auto _ : state) {
    items = cards::NameItems(t.UlMemTable, "ле").size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["books_rows"] = t.UlMemTable.RecordCount();
}
BENCHMARK(BM_PickListContainedText)->Unit(benchmark::kMillisecond);

void BM_StreetList(benchmark::State& state) {
  data::Tables& t = DemoMonth();
  size_t items = 0;
  for (auto _ : state) {
    items = cards::StreetListItems(t, "", "Сосн").items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_StreetList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
