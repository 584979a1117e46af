// The controllers' salary sheet and the bulk reassignment over the 50 000-account demo month.
//
// The salary sheet from the job's start to the sheet saved, beside its baseline, the month's accounts,
// charges, payments and meters read into the job's tables alone; once more with the .xls conversion by
// LibreOffice. The reassignment from the hand-over to the screen's accounts refreshed (period list and
// accounts read, selection, one transaction, the screen's 50 000 accounts given the new values) for the
// 472 accounts of three streets and for every account, on a copy of the demo's database, so
// that the demo stays as it was made.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/tables.h"
#include "demo_database.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_output.h"
#include "worker/documents/salary_sheet.h"
#include "worker/edits/reassignment.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

constexpr const char* kSheetTables[] = {"Kart", "nach", "Plat", "counts"};

data::PeriodCode Month() { return data::PeriodCode::Require("k" + BigDemo().suffix); }

panels::SalaryOrder Order() {
  panels::SalaryOrder order;
  order.month = Month().Text();
  order.rules = {15000, 5000, 5, 5000, 2000};
  order.percent_text = "5";
  order.footnote = "Доплата производится в следующем порядке: ...";
  order.signature = "Инженер ______________ Смирнова Е.В. 14.12.2026";
  return order;
}

MemTable& Controllers() {
  static MemTable* controllers = [] {
    auto* t = new MemTable("controllers");
    LoadDemoTable(BigDemo(), *t, "kont");
    return t;
  }();
  return *controllers;
}

void BM_SalaryMonthLoadBaseline(benchmark::State& state) {
  for (auto _ : state) {
    data::Tables month;
    worker::LoadMonthTables(BigDemo().query, Month(), month, kSheetTables);
    benchmark::DoNotOptimize(month.PlatMemTable.RecordCount());
  }
}
BENCHMARK(BM_SalaryMonthLoadBaseline)->Unit(benchmark::kMillisecond);

void SalarySheet(benchmark::State& state, office::FileFormat format) {
  const auto sheet_file = ScratchFolder("salary_sheet") / (format == office::FileFormat::Xls ? "zp.xls" : "zp.xlsx");
  const panels::SalaryOrder order = Order();
  for (auto _ : state) {
    data::Tables month;
    worker::LoadMonthTables(BigDemo().query, Month(), month, kSheetTables);
    const auto rows = worker::SalaryFigures(Controllers(), month.KartMemTable, month.nachMemTable, month.PlatMemTable,
                                            month.countsMemTable);
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kSalaryTemplate);
    worker::FillSalarySheet(book->ActiveSheet(), rows, order);
    office::SaveAs(*book, sheet_file, format, office::LibreOffice::Shared());
    state.counters["controllers"] = static_cast<double>(rows.size());
  }
}

void BM_SalarySheet(benchmark::State& state) { SalarySheet(state, office::FileFormat::Xlsx); }
BENCHMARK(BM_SalarySheet)->Unit(benchmark::kMillisecond);

void BM_SalarySheetXls(benchmark::State& state) {
  office::LibreOffice::Shared().Start();
  SalarySheet(state, office::FileFormat::Xls);
}
BENCHMARK(BM_SalarySheetXls)->Unit(benchmark::kMillisecond);

// A copy of the demo's main database with a connection of its own.
struct Copy {
  Copy() {
    const auto folder = ScratchFolder("reassignment");
    file = (folder / "DATA.FDB").string();
    std::filesystem::copy_file(BigDemo().file, file);
    connection.Configure(file, {});
  }
  std::string file;
  sql::Connection connection{"DataConnection"};
  sql::Query query{"PassTable", connection};
};

Copy& DemoCopy() {
  static Copy* copy = new Copy;
  return *copy;
}

// Three streets of Ключи: 472 accounts of the demo (seed 1), as the panel's current values select them.
constexpr const char* kStreetsOfKlyuchi =
    "npi LIKE 'КЛЮЧИ%' AND (uli LIKE 'СЕВЕРНАЯ%' or uli LIKE 'ЮЖНАЯ%' or uli LIKE 'ПОБЕДЫ%')";

void Reassignment(benchmark::State& state, const std::string& selection) {
  Copy& copy = DemoCopy();
  panels::Reassignment order{Month().Text(), selection, {}};
  data::Tables screen;
  LoadDemoTable(BigDemo(), screen.KartMemTable, "KART" + BigDemo().suffix);
  {
    // The copy's attachment opened before the clock starts.
    data::Tables periods;
    worker::LoadPeriods(copy.query, periods);
  }
  int round = 0;
  for (auto _ : state) {
    // A house number of its own each round, so that every round writes.
    order.values.dom = std::to_string(++round % 90 + 1);
    const worker::ReassignOutcome done = worker::ReassignMonth(copy.query, order, {});
    worker::MirrorReassignment(screen.KartMemTable, order.values, done.written);
    state.counters["updated"] = static_cast<double>(done.written.size());
  }
}

void BM_ReassignStreets(benchmark::State& state) { Reassignment(state, kStreetsOfKlyuchi); }
BENCHMARK(BM_ReassignStreets)->Unit(benchmark::kMillisecond);

void BM_ReassignAll(benchmark::State& state) { Reassignment(state, ""); }
BENCHMARK(BM_ReassignAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
