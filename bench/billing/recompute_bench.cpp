// Recomputing every account of the 50 000-account demo month as re-indexing does (a worker run over the
// whole month): the computation alone, and with its statements written to a copy of the demo database
// one account per transaction. The second write case is the recompute that follows a month closing,
// where the month's charge table starts empty and every charge row is inserted.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "billing/account_pass.h"
#include "billing/month_bounds.h"
#include "billing/statement_sink.h"
#include "data/connections.h"
#include "data/statement_runner.h"
#include "data/tables.h"
#include "demo_database.h"
#include "setup/program_folder.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

const char* const kMonthTables[] = {"udob", "tarif", "kart", "kart_u", "counts", "saldo", "nach", "plat"};

MemTable& TableFor(data::Tables& t, const std::string& base) {
  if (base == "udob") return t.udobMemTable;
  if (base == "tarif") return t.tarifMemTable;
  if (base == "kart") return t.KartMemTable;
  if (base == "kart_u") return t.kart_uMemTable;
  if (base == "counts") return t.countsMemTable;
  if (base == "saldo") return t.saldoMemTable;
  if (base == "nach") return t.nachMemTable;
  return t.PlatMemTable;
}

// The demo month as the worker's reload leaves it, read once.
data::Tables& DemoMonth() {
  static data::Tables* tables = [] {
    DemoDatabase& d = BigDemo();
    auto* t = new data::Tables;
    auto periods = d.query.Open({"select * from period order by id", {}});
    t->PERIODMemTable.LoadFrom(*periods);
    periods.reset();
    t->PERIODMemTable.Last();
    for (const char* base : kMonthTables) {
      auto cursor = d.query.Open({std::string("SELECT * FROM ") + base + d.suffix, {}});
      TableFor(*t, base).LoadFrom(*cursor);
    }
    return t;
  }();
  return *tables;
}

void CopyMonth(data::Tables& into) {
  data::Tables& from = DemoMonth();
  into.PERIODMemTable.CopyFrom(from.PERIODMemTable);
  into.PERIODMemTable.Last();
  for (const char* base : kMonthTables) TableFor(into, base).CopyFrom(TableFor(from, base));
}

billing::MonthBounds Bounds() { return billing::MonthBounds::Of(data::PeriodCode::Require("k" + BigDemo().suffix)); }

void Report(benchmark::State& state, long accounts, long statements) {
  state.counters["accounts_per_s"] = benchmark::Counter(static_cast<double>(accounts), benchmark::Counter::kIsRate);
  state.counters["statements"] =
      benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kAvgIterations);
}

void BM_RecomputeMonthWithoutWrites(benchmark::State& state) {
  data::Tables t;
  long accounts = 0, statements = 0;
  const billing::StatementSink count = [&](const std::vector<sql::Statement>& s) {
    statements += static_cast<long>(s.size());
  };
  for (auto _ : state) {
    state.PauseTiming();
    CopyMonth(t);
    state.ResumeTiming();
    accounts += billing::RecomputeAllAccounts(t, count, Bounds());
  }
  Report(state, accounts, statements);
}
BENCHMARK(BM_RecomputeMonthWithoutWrites)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// A copy of the demo's databases in a scratch folder, so that the cached demo keeps its figures.
struct DemoCopy {
  explicit DemoCopy(const std::string& name) {
    const fs::path demo = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(kBigDemoAccounts));
    dir = ScratchFolder(name);
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      fs::copy_file(demo / file, dir / file);
    db.Configure((dir / dbsetup::kMainDatabaseFile).string(), (dir / dbsetup::kMessageDatabaseFile).string(), {});
  }
  ~DemoCopy() {
    db.CloseAll();
    fs::remove_all(dir);
  }
  fs::path dir;
  data::Connections db;
};

// One pass per run (each needs a fresh copy of the database, made before the clock starts).
void RecomputeWithWrites(benchmark::State& state, bool after_closing) {
  BigDemo().connection.Close();  // the file is copied whole
  DemoCopy copy("billing-writes");
  data::Tables t;
  CopyMonth(t);
  if (after_closing) {
    copy.db.PassTable.Execute({"DELETE FROM nach" + BigDemo().suffix, {}});
    t.nachMemTable.EmptyDataSet();
  }
  data::StatementRunner runner(copy.db, t.PERIODMemTable);
  long accounts = 0, statements = 0;
  const billing::StatementSink write = billing::TransactionalSink(runner, copy.db.DataConnection);
  const billing::StatementSink sink = [&](const std::vector<sql::Statement>& s) {
    statements += static_cast<long>(s.size());
    write(s);
  };
  for (auto _ : state) accounts += billing::RecomputeAllAccounts(t, sink, Bounds());
  Report(state, accounts, statements);
}

void BM_RecomputeMonthWithWrites(benchmark::State& state) { RecomputeWithWrites(state, false); }
BENCHMARK(BM_RecomputeMonthWithWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RecomputeAfterClosingWithWrites(benchmark::State& state) { RecomputeWithWrites(state, true); }
BENCHMARK(BM_RecomputeAfterClosingWithWrites)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
