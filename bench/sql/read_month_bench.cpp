// Loading a whole month of the demo (kart, kart_u, counts, nach, plat, saldo) into in-memory tables as the
// loaders do, against the bare Firebird client fetching the same rows into its buffers and keeping
// nothing: the bare fetch is the limit of the data layer. Both run alternately in one benchmark so that
// the ratio compares like with like; the argument is the demo's number of accounts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "data/period_code.h"
#include "data/tables.h"
#include "demo_database.h"
#include "platform/memtable/memtable.h"
#include "raw_client.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

const char* const kMonthTables[] = {"kart", "kart_u", "counts", "nach", "plat", "saldo"};

std::string SelectAll(const DemoDatabase& d, const char* table) {
  return std::string("SELECT * FROM ") + table + d.suffix;
}

// The tables loaded; they stay filled until the next round, so the resident size shows what they hold.
size_t LoadMonth(DemoDatabase& d, std::vector<std::unique_ptr<MemTable>>& tables) {
  size_t rows = 0;
  for (const char* t : kMonthTables) {
    auto cursor = d.query.Open({SelectAll(d, t), {}});
    tables.push_back(std::make_unique<MemTable>(std::string(t) + "MemTable"));
    tables.back()->LoadFrom(*cursor);
    rows += static_cast<size_t>(tables.back()->RecordCount());
  }
  return rows;
}

size_t RawFetchMonth(const DemoDatabase& d, RawClient& raw) {
  size_t rows = 0;
  raw.Begin();
  for (const char* t : kMonthTables) rows += raw.FetchAll(SelectAll(d, t));
  raw.Commit();
  return rows;
}

// Each round the bare fetch, then the load; `fresh` frees the last round's tables before the clock starts
// (freeing is no part of a load, as the raw side keeps nothing). Reports the figures beside each other
// and the resident size with the last tables held.
template <typename Fresh, typename Raw, typename Load>
void LoadVersusRaw(benchmark::State& state, Fresh fresh, Raw raw_fetch, Load load) {
  using Clock = std::chrono::steady_clock;
  double raw_s = 0, load_s = 0;
  size_t raw_rows = 0, load_rows = 0;
  for (auto _ : state) {
    fresh();
    const auto t0 = Clock::now();
    raw_rows += raw_fetch();
    const auto t1 = Clock::now();
    load_rows += load();
    const auto t2 = Clock::now();
    raw_s += std::chrono::duration<double>(t1 - t0).count();
    load_s += std::chrono::duration<double>(t2 - t1).count();
  }
  if (raw_rows != load_rows) state.SkipWithError("the two reads saw different rows");
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_ms"] = raw_s / n * 1000;
  state.counters["load_ms"] = load_s / n * 1000;
  state.counters["load_vs_raw"] = load_s / raw_s;
  state.counters["rows"] = static_cast<double>(load_rows) / n;
  state.counters["resident_mb"] = ResidentMegabytes();
}

// Five rounds on each demo.
void AtBothSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("accounts")->Arg(kBigDemoAccounts)->Arg(200000);
  b->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

void BM_LoadMonthVersusRawFetch(benchmark::State& state) {
  DemoDatabase& d = Demo(static_cast<int>(state.range(0)));
  RawClient raw(d.file);
  std::vector<std::unique_ptr<MemTable>> tables;
  LoadVersusRaw(
      state, [&] { tables.clear(); }, [&] { return RawFetchMonth(d, raw); }, [&] { return LoadMonth(d, tables); });
}
BENCHMARK(BM_LoadMonthVersusRawFetch)->Apply(AtBothSizes);

// The jobs' read of the month: worker::LoadMonthTables fills the eight month tables of a table set, each in
// the index order the program gives it, against the bare client fetching the same eight tables in the
// same order.
void BM_LoadMonthTablesVersusRawFetch(benchmark::State& state) {
  DemoDatabase& d = Demo(static_cast<int>(state.range(0)));
  const data::PeriodCode month = data::PeriodCode::Require("k" + d.suffix);
  RawClient raw(d.file);
  std::unique_ptr<data::Tables> tables;
  LoadVersusRaw(
      state,
      [&] {
        tables.reset();
        tables = std::make_unique<data::Tables>();
      },
      [&] {
        size_t rows = 0;
        raw.Begin();
        for (const char* base : worker::MonthReadOrder(*tables))
          rows += raw.FetchAll("SELECT * FROM " + month.Table(base));
        raw.Commit();
        return rows;
      },
      [&] {
        worker::LoadMonthTables(d.query, month, *tables);
        size_t rows = 0;
        for (const char* base : worker::kMonthBases)
          rows += static_cast<size_t>(worker::MonthTable(*tables, base).RecordCount());
        return rows;
      });
}
BENCHMARK(BM_LoadMonthTablesVersusRawFetch)->Apply(AtBothSizes);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
