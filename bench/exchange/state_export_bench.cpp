// The state system's export of unified account numbers read back for every account of the 50 000-account
// demo month, each row found by its address (the longest way): from the workbook chosen to the commit, on
// a copy of the demo's database made before each round off the clock. The baseline is the read of what
// the job reads from the database (the month's accounts, the identity table, the books) alone.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "data/connections.h"
#include "demo_database.h"
#include "platform/office/workbook.h"
#include "worker/state/state_export_load.h"
#include "worker/state/state_export_rows.h"

namespace tv::bench {
namespace {

// The export as the system issues it: two title rows, then per account its number left out, a unified
// number and the address from the settlement to the flat.
std::filesystem::path ExportOfEveryAccount(DemoDatabase& demo) {
  const std::filesystem::path file = ScratchFolder("state_export") / "Экспорт ЕЛС.xlsx";
  const ResultSet rows =
      demo.query.Select({"select kod, npi, uli, dom, korp, kv from kart" + demo.suffix + " order by id", {}});
  lxw_workbook* book = workbook_new(file.string().c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  worksheet_write_string(sheet, 0, 0, "Единые лицевые счета", nullptr);
  worksheet_write_string(sheet, 1, 0, "Номер ЛС", nullptr);
  worksheet_write_string(sheet, 1, 2, "ЕЛС", nullptr);
  worksheet_write_string(sheet, 1, 4, "Адрес", nullptr);
  lxw_row_t r = 2;
  for (const auto& row : rows.rows) {
    std::string address = "г. " + row[1].AsText() + ", ул. " + row[2].AsText() + ", д. " + row[3].AsText();
    if (!row[4].AsText().empty()) address += ", корп. " + row[4].AsText();
    if (!row[5].AsText().empty()) address += ", кв. " + row[5].AsText();
    worksheet_write_string(sheet, r, 2, ("99" + row[0].AsText()).c_str(), nullptr);
    worksheet_write_string(sheet, r, 4, address.c_str(), nullptr);
    ++r;
  }
  workbook_close(book);
  return file;
}

void BM_StateExportReadsAlone(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  for (auto _ : state) {
    size_t n = demo.query.Select({"select ID, KOD, NPI, ULI, DOM, KORP, KV from kart" + demo.suffix, {}}).rows.size();
    n += demo.query.Select({"select ID, fias, els, UN1, UN2 from fias", {}}).rows.size();
    n += demo.query.Select({"select name, punkt from ulic", {}}).rows.size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_StateExportReadsAlone)->Unit(benchmark::kMillisecond);

// The workbook alone: opened and its data rows read.
void BM_StateExportWorkbookRead(benchmark::State& state) {
  const std::filesystem::path file = ExportOfEveryAccount(BigDemo());
  for (auto _ : state) {
    const auto book = office::Workbook::Open(file);
    state.counters["rows"] = static_cast<double>(
        worker::ReadStateExportRows(*book, worker::StateExportKind::UnifiedNumbers).size());
  }
}
BENCHMARK(BM_StateExportWorkbookRead)->Unit(benchmark::kMillisecond);

void BM_StateExportUnifiedNumbers(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  const std::filesystem::path file = ExportOfEveryAccount(demo);
  const std::filesystem::path copy = file.parent_path() / "DATA.FDB";
  data::Connections db;
  for (auto _ : state) {
    state.PauseTiming();
    db.CloseAll();
    std::filesystem::copy_file(demo.file, copy, std::filesystem::copy_options::overwrite_existing);
    db.Configure(copy.string(), copy.string(), {});
    state.ResumeTiming();

    const auto book = office::Workbook::Open(file);
    const worker::StateExportResult r = worker::StoreStateExport(
        db, worker::StateExportKind::UnifiedNumbers,
        worker::ReadStateExportRows(*book, worker::StateExportKind::UnifiedNumbers));
    state.counters["rows"] = r.rows;
    state.counters["added"] = r.added;
    state.counters["updated"] = r.updated;
    state.counters["skipped"] = static_cast<double>(r.skipped.size());
  }
  db.CloseAll();
}
BENCHMARK(BM_StateExportUnifiedNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tv::bench
