// 50 000 accounts of a month: the account search filter with its hook, Locate by id, and walks in
// index order.

#include <benchmark/benchmark.h>

#include "generated_rows.h"
#include "platform/memtable/memtable.h"

namespace tv::bench {
namespace {

constexpr int kAccounts = 50000;
constexpr const char* kAddressIndex = "npi;uli;domi;korp;kvi";

// Settlement and street beginnings, budget, controller and service lists, the kind of person: a search
// as the panel builds it.
constexpr const char* kSearch =
    "npi LIKE 'ВОДН%' AND uli LIKE 'ЛЕН%' AND (raion=3 or raion=7 or raion=11) AND "
    "(kont=2 or kont=5 or kont=9 or kont=12) AND udob LIKE '%t1r%' AND UF LIKE 'Ф%'";
// A document selection that keeps about half of the accounts, so the hook runs for each of them.
constexpr const char* kSelection =
    "UF LIKE 'Ф%' AND (raute LIKE '1' or raute LIKE '2' or raute LIKE '3' or raute LIKE '4' or raute LIKE '5' or "
    "raute LIKE '6' or raute LIKE '7' or raute LIKE '8' or raute LIKE '9' or raute LIKE '10')";

MemTable& Accounts() {
  static MemTable* table = [] {
    auto* t = new MemTable("KartMemTable");
    t->SetFilterOptions({.caseInsensitive = true, .noPartialCompare = true});
    t->SetIndexFieldNames(kAddressIndex);
    auto source = GeneratedAccounts(kAccounts);
    t->LoadFrom(source);
    return t;
  }();
  return *table;
}

// The account table's hook during a search: sums the positive balances and the residents.
struct Totals {
  double sss = 0, ttt = 0;
  MemTable::FilterRecordHook Hook() {
    return [this](MemTable& t) {
      const double saldo = t.FieldByName("saldo").AsFloat();
      if (saldo > 0) sss += saldo;
      ttt += t.FieldByName("k_chel").AsFloat();
      return true;
    };
  }
};

void Filter(benchmark::State& state, const char* text) {
  MemTable& t = Accounts();
  Totals totals;
  t.SetOnFilterRecord(totals.Hook());
  int found = 0;
  for (auto _ : state) {
    t.SetFiltered(false);
    t.SetFilter(text);
    t.SetFiltered(true);
    found = t.RecordCount();
  }
  state.counters["found"] = found;
  t.SetFiltered(false);
  t.SetOnFilterRecord(nullptr);
}

void BM_SearchFilter(benchmark::State& state) { Filter(state, kSearch); }
BENCHMARK(BM_SearchFilter)->Unit(benchmark::kMillisecond);

void BM_SelectionFilter(benchmark::State& state) { Filter(state, kSelection); }
BENCHMARK(BM_SelectionFilter)->Unit(benchmark::kMillisecond);

// The first search after the accounts were loaded also folds the texts it compares.
void BM_SearchFilterFirstAfterLoad(benchmark::State& state) {
  MemTable t("KartMemTable");
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = true});
  t.SetIndexesActive(false);
  for (auto _ : state) {
    state.PauseTiming();
    t.SetFiltered(false);
    t.CopyFrom(Accounts());
    t.SetFilter(kSearch);
    state.ResumeTiming();
    t.SetFiltered(true);
    benchmark::DoNotOptimize(t.RecordCount());
  }
}
BENCHMARK(BM_SearchFilterFirstAfterLoad)->Unit(benchmark::kMillisecond);

void BM_LocateById(benchmark::State& state) {
  MemTable& t = Accounts();
  std::vector<Value> ids;
  for (int i = 0; i < 1024; ++i) ids.emplace_back(std::to_string(1 + (i * 7919) % kAccounts));
  t.Locate("ID", {ids[0]}, {.caseInsensitive = true});  // the key hash is made once
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.Locate("ID", {ids[i++ & 1023]}, {.caseInsensitive = true}));
  }
}
BENCHMARK(BM_LocateById)->Unit(benchmark::kMicrosecond);

// What the first Locate after a load costs: hashing every id.
void BM_LocateFirstAfterLoad(benchmark::State& state) {
  MemTable t("KartMemTable");
  t.SetIndexesActive(false);
  for (auto _ : state) {
    state.PauseTiming();
    t.CopyFrom(Accounts());
    state.ResumeTiming();
    benchmark::DoNotOptimize(t.Locate("ID", {"4242"}, {.caseInsensitive = true}));
  }
}
BENCHMARK(BM_LocateFirstAfterLoad)->Unit(benchmark::kMillisecond);

void BM_WalkInIndexOrder(benchmark::State& state) {
  MemTable& t = Accounts();
  double sum = 0;
  for (auto _ : state) {
    auto hold = t.Hold();
    Field saldo = t.FieldByName("saldo");
    Field kod = t.FieldByName("kod");
    for (t.First(); !t.Eof(); t.Next()) {
      sum += saldo.AsFloat();
      benchmark::DoNotOptimize(kod.AsString());
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WalkInIndexOrder)->Unit(benchmark::kMillisecond);

// Switching the address index on over freshly copied accounts: collation keys and the sort.
void BM_IndexOnAfterLoad(benchmark::State& state) {
  MemTable t("KartMemTable");
  t.SetIndexFieldNames(kAddressIndex);
  for (auto _ : state) {
    state.PauseTiming();
    t.SetIndexesActive(false);
    t.CopyFrom(Accounts());
    state.ResumeTiming();
    t.SetIndexesActive(true);
  }
}
BENCHMARK(BM_IndexOnAfterLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
