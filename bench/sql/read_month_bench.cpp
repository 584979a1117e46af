// Reading a whole month of the 50 000-account demo (kart, kart_u, counts, nach, plat, saldo) the way the
// table loaders do, keeping every row, against a bare fetch of the same rows through the same cursor that
// keeps nothing: the bare fetch is the limit of the data layer.

#include <benchmark/benchmark.h>

#include <chrono>

#include "demo_database.h"

namespace tv::bench {
namespace {

const char* const kMonthTables[] = {"kart", "kart_u", "counts", "nach", "plat", "saldo"};

// Reads the six tables whole; keep: every row into a result set, as a table loader holds them; otherwise
// each row is fetched into one buffer and dropped.
size_t ReadMonth(DemoDatabase& d, bool keep) {
  size_t rows = 0;
  std::vector<Value> row;
  for (const char* t : kMonthTables) {
    auto cursor = d.query.Open({std::string("SELECT * FROM ") + t + d.suffix, {}});
    if (keep) {
      ResultSet kept = ReadAll(*cursor);
      rows += kept.rows.size();
      benchmark::DoNotOptimize(kept);
    } else {
      while (cursor->Next(row)) ++rows;
      benchmark::DoNotOptimize(row);
    }
  }
  return rows;
}

void BM_ReadMonthIntoMemory(benchmark::State& state) {
  DemoDatabase& d = BigDemo();
  size_t rows = 0;
  for (auto _ : state) rows += ReadMonth(d, true);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadMonthIntoMemory)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ReadMonthBareFetch(benchmark::State& state) {
  DemoDatabase& d = BigDemo();
  size_t rows = 0;
  for (auto _ : state) rows += ReadMonth(d, false);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadMonthBareFetch)->Unit(benchmark::kMillisecond)->MinTime(3);

// Both in the same run, alternating, so that the ratio compares like with like.
void BM_ReadMonthKeepingVersusBare(benchmark::State& state) {
  DemoDatabase& d = BigDemo();
  using Clock = std::chrono::steady_clock;
  double bare_s = 0, keep_s = 0;
  size_t bare_rows = 0, keep_rows = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bare_rows += ReadMonth(d, false);
    const auto t1 = Clock::now();
    keep_rows += ReadMonth(d, true);
    const auto t2 = Clock::now();
    bare_s += std::chrono::duration<double>(t1 - t0).count();
    keep_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double bare_rate = static_cast<double>(bare_rows) / bare_s;
  const double keep_rate = static_cast<double>(keep_rows) / keep_s;
  state.counters["bare_rows_per_s"] = bare_rate;
  state.counters["keep_rows_per_s"] = keep_rate;
  state.counters["keep_vs_bare"] = keep_rate / bare_rate;
  state.counters["rows_per_month"] = static_cast<double>(keep_rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadMonthKeepingVersusBare)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
