// Writing: the payment insert of the payments panel, N statements each committed on its own (as the
// statement runner does), against the same N statements in one transaction, and against one prepared
// insert reused in one transaction (as the database tool loads its demo).

#include <benchmark/benchmark.h>

#include "demo_database.h"
#include "platform/sql/create_database.h"
#include "setup/batch_insert.h"
#include "worker/month/month_tables.h"

namespace tv::bench {
namespace {

// Rows written per benchmark iteration; the rate counters divide the total over all iterations by
// the time taken.
constexpr int kStatements = 500;
// Ten placeholders in the order of Payment's ten values, into the month table the scratch database
// creates.
const std::string kInsert =
    "insert into plat0325 (ID, ID_PLAT, KOL, SUMMA, DAT, NOM_DOC, PR_SUB, PS_TXT, RAB_M, RAB_D)  VALUES ( ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?);";

// A new database in an emptied scratch folder, with the period table and the month tables of 0325;
// the second callback drops the statements it is handed.
struct WriteDatabase {
  sql::Connection connection{"DataConnection"};
  sql::Query query{"PassTable", connection};

  WriteDatabase() {
    const std::string file = (ScratchFolder("write") / "DATA.FDB").string();
    sql::CreateDatabase(file, {});
    connection.Configure(file, {});
    query.Execute({"CREATE TABLE period (ID INTEGER NOT NULL, per VARCHAR(10))", {}});
    const data::PeriodCode month = data::PeriodCode::Require("k0325");
    auto exec = [&](const sql::Statement& s) { query.Execute(s); };
    worker::CreateMonthTables(month, 1, worker::DogWidth::MonthClosing, exec, [](const sql::Statement&) {});
  }
};

// Made on the first call and never freed; all three benchmarks write into its one plat0325, which
// grows across them.
WriteDatabase& Scratch() {
  static WriteDatabase* db = new WriteDatabase;
  return *db;
}

// IDs cycle through 50 000 values from 200001, so n = 50 000 writes 200001 again; SUMMA grows by
// one per row from 1234.5.
std::vector<Value> Payment(int i) {
  return {std::to_string(200001 + i % 50000),
          "00000042",
          "0",
          1234.5 + i,
          "05.03.2025",
          "00000042",
          "о",
          "",
          "Смирнова Е.В.",
          "05.03.2025"};
}

void BM_WriteEachCommitted(benchmark::State& state) {
  WriteDatabase& db = Scratch();
  int n = 0;
  for (auto _ : state)
    for (int i = 0; i < kStatements; ++i) db.query.Execute({kInsert, Payment(n++)});
  state.counters["statements_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteEachCommitted)->Unit(benchmark::kMillisecond);

void BM_WriteInOneTransaction(benchmark::State& state) {
  WriteDatabase& db = Scratch();
  int n = 0;
  for (auto _ : state) {
    // One transaction per iteration: 500 inserts, then a single commit.
    sql::Transaction transaction(db.connection);
    for (int i = 0; i < kStatements; ++i) db.query.Execute({kInsert, Payment(n++)});
    transaction.Commit();
  }
  state.counters["statements_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_WritePreparedInOneTransaction(benchmark::State& state) {
  WriteDatabase& db = Scratch();
  int n = 0;
  for (auto _ : state) {
    // Made per iteration with the column names in the order of Payment's values; Commit ends the
    // batch after all 500 rows.
    dbsetup::BatchInsert insert(
        db.connection, "plat0325",
        {"ID", "ID_PLAT", "KOL", "SUMMA", "DAT", "NOM_DOC", "PR_SUB", "PS_TXT", "RAB_M", "RAB_D"});
    for (int i = 0; i < kStatements; ++i) insert.Add(Payment(n++));
    insert.Commit();
  }
  state.counters["statements_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WritePreparedInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
