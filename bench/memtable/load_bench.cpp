// 300 000 charge rows into a table: from a generated source and from a real Firebird query, each against
// a bare fetch of the same rows, and the copy into the twin.

#include <benchmark/benchmark.h>

#include "generated_rows.h"
#include "platform/memtable/memtable.h"
#include "platform/sql/query.h"
#include "support/fresh_database.h"

namespace tv::bench {
namespace {

constexpr int kCharges = 300000;

// Only makes and walks the rows, with no table, so the source's own cost can be told apart from
// BM_GeneratedLoad's.
void BM_GeneratedBareFetch(benchmark::State& state) {
  for (auto _ : state) {
    auto source = GeneratedCharges(kCharges);
    std::vector<Value> row;
    while (source.Next(row)) benchmark::DoNotOptimize(row.data());
  }
  state.counters["rows"] = kCharges;
}
BENCHMARK(BM_GeneratedBareFetch)->Unit(benchmark::kMillisecond);

void BM_GeneratedLoad(benchmark::State& state) {
  MemTable t("nachMemTable");
  t.SetFilterOptions({.caseInsensitive = true, .noPartialCompare = false});
  // With Arg 1 the load keeps a pr_nach index and with Arg 0 it keeps none, so the two runs show
  // what the index costs.
  t.SetIndexFieldNames(state.range(0) ? "pr_nach" : "");
  for (auto _ : state) {
    // A fresh source is made each turn, because a GeneratedRows yields nothing more once count
    // rows are out.
    auto source = GeneratedCharges(kCharges);
    t.LoadFrom(source);
  }
  state.counters["rows"] = t.RecordCount();
}
BENCHMARK(BM_GeneratedLoad)->Arg(0)->Arg(1)->ArgName("index")->Unit(benchmark::kMillisecond);

void BM_CopyToTwin(benchmark::State& state) {
  MemTable nach("nachMemTable"), nacht("nachtMemTable");
  auto source = GeneratedCharges(kCharges);
  nach.LoadFrom(source);
  // nach is loaded once before the loop, so only the copy is timed.
  for (auto _ : state) nacht.CopyFrom(nach);
  state.counters["rows"] = nacht.RecordCount();
}
BENCHMARK(BM_CopyToTwin)->Unit(benchmark::kMillisecond);

// A month's charges in an embedded database, made once for the benchmarks below.
struct ChargeDatabase {
  test::TempDir dir;
  sql::Connection connection{"DataConnection3"};
  sql::Query query{"PassTable3", connection};

  ChargeDatabase() {
    connection.Configure(test::FreshDatabase(dir), test::EmbeddedCredentials());
    query.Execute({"CREATE TABLE nach0325(ID VARCHAR(15), KOL FLOAT, SUMMA FLOAT, PR_NACH VARCHAR(2), "
                   "PRIBOR VARCHAR(2), KOD_UDOB VARCHAR(5))",
                   {}});
    // Six digit tables crossed give the row numbers; the rows are made by the database in one statement.
    query.Execute({"CREATE TABLE dig(n INTEGER)", {}});
    // Ten digits 0 to 9. Six cross-joined copies give a million combinations, and each one is a
    // distinct number.
    for (int n = 0; n < 10; ++n) query.Execute({"INSERT INTO dig VALUES (?)", {n}});
    // Each digit table stands for one place, from units up to hundred-thousands, so a=3, b=1 with
    // the rest 0 gives 13. The WHERE keeps 0 to kCharges-1.
    const std::string i = "(a.n + 10 * b.n + 100 * c.n + 1000 * d.n + 10000 * e.n + 100000 * f.n)";
    // Uses the same formulas as GeneratedCharges, so the Firebird and the generated benchmarks
    // load identical rows.
    query.Execute({"INSERT INTO nach0325 SELECT CAST(1 + " + i + " / 6 AS VARCHAR(15)), 1 + MOD(" + i +
                       ", 7), 25.5 * (1 + MOD(" + i + ", 7)), IIF(MOD(" + i + ", 2) = 1, '2', '1'), IIF(MOD(" + i +
                       ", 3) = 0, '1', '0'), CAST(1 + MOD(" + i + ", 18) AS VARCHAR(5)) "
                       "FROM dig a, dig b, dig c, dig d, dig e, dig f WHERE " + i + " < " + std::to_string(kCharges),
                   {}});
  }
  static ChargeDatabase& Get() {
    // Built on first use, so only the Firebird benchmarks pay for creating and filling the
    // database.
    static ChargeDatabase db;
    return db;
  }
};

void BM_FirebirdBareFetch(benchmark::State& state) {
  ChargeDatabase& db = ChargeDatabase::Get();
  for (auto _ : state) {
    // A new cursor each turn runs the query again, so each iteration fetches all 300000 rows.
    auto cursor = db.query.Open({"SELECT * FROM nach0325", {}});
    std::vector<Value> row;
    while (cursor->Next(row)) benchmark::DoNotOptimize(row.data());
  }
  state.counters["rows"] = kCharges;
}
BENCHMARK(BM_FirebirdBareFetch)->Unit(benchmark::kMillisecond);

void BM_FirebirdLoad(benchmark::State& state) {
  ChargeDatabase& db = ChargeDatabase::Get();
  MemTable t("nachMemTable");
  t.SetIndexFieldNames("pr_nach");
  for (auto _ : state) {
    auto cursor = db.query.Open({"SELECT * FROM nach0325", {}});
    // Each turn reloads the same table, keeping the pr_nach index as with BM_GeneratedLoad's Arg
    // 1, which makes the two comparable.
    t.LoadFrom(*cursor);
  }
  state.counters["rows"] = t.RecordCount();
}
BENCHMARK(BM_FirebirdLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
