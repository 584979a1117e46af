// The walk-around sheets, the verification deadlines and the amenities list over the 50 000-account demo,
// each from its job's start to the work file saved (the month's tables read from the database, the
// selection, the template filled and saved as .xlsx), beside the raw read of the same tables; and what
// LibreOffice adds for the largest sheet: buf.xls and the PDF for the printer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <span>

#include "data/tables.h"
#include "demo_database.h"
#include "panels/selection_filter.h"
#include "platform/office/libreoffice.h"
#include "platform/office/workbook.h"
#include "worker/documents/amenities_list.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/list_columns.h"
#include "worker/documents/verification_deadlines.h"
#include "worker/documents/walk_around_sheets.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

// The books the selections look up, as the login leaves them; read once.
data::Tables& Books() {
  static data::Tables* t = [] {
    auto* tables = new data::Tables;
    LoadLoginTables(BigDemo(), *tables);
    return tables;
  }();
  return *t;
}

std::unique_ptr<office::Workbook> Template(const char* name) {
  return office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / name);
}

// The first area of the routes book: one controller's round.
panels::IndividualFields OneArea() {
  MemTable& routes = Books().routeMemTable;
  auto hold = routes.Hold();
  routes.First();
  panels::IndividualFields fields;
  fields.area = routes.FieldByName("name").AsString();
  return fields;
}

data::PeriodCode ReadMonth(data::Tables& month, std::span<const worker::MonthColumns> tables) {
  const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
  worker::LoadMonthColumns(BigDemo().query, open, month, tables);
  return open;
}

std::filesystem::path IndividualSheet(benchmark::State& state, const panels::IndividualFields& fields) {
  const auto work_file = ScratchFolder("walk_around") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = ReadMonth(month, worker::kIndividualWalkAroundMonth);
    worker::Select(month.KartMemTable, panels::IndividualFilter(Books(), fields), worker::kAddressOrder);
    auto book = Template(worker::kIndividualWalkAroundTemplate);
    worker::FillIndividualWalkAround(book->ActiveSheet(), month, {open, worker::RoundLine(fields)});
    book->Save(work_file);
    state.counters["selected"] = month.KartMemTable.RecordCount();
  }
  return work_file;
}

void BM_IndividualWalkAroundOneArea(benchmark::State& state) { IndividualSheet(state, OneArea()); }
BENCHMARK(BM_IndividualWalkAroundOneArea)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_IndividualWalkAroundAll(benchmark::State& state) { IndividualSheet(state, {}); }
BENCHMARK(BM_IndividualWalkAroundAll)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The all-individuals sheet without reading the month: what the sheet itself costs, filled and saved.
void BM_IndividualWalkAroundFill(benchmark::State& state) {
  data::Tables month;
  const data::PeriodCode open = ReadMonth(month, worker::kIndividualWalkAroundMonth);
  worker::Select(month.KartMemTable, panels::IndividualFilter(Books(), {}), worker::kAddressOrder);
  const auto work_file = ScratchFolder("walk_around_fill") / "buf.xlsx";
  for (auto _ : state) {
    auto book = Template(worker::kIndividualWalkAroundTemplate);
    worker::FillIndividualWalkAround(book->ActiveSheet(), month, {open, ""});
    state.PauseTiming();
    book->Save(work_file);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IndividualWalkAroundFill)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the five tables of the individuals' sheet read whole, nothing else.
void BM_WalkAroundMonthRead(benchmark::State& state) {
  static constexpr const char* kBases[] = {"Kart", "kart_u", "udob", "nach", "counts"};
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
    worker::LoadMonthTables(BigDemo().query, open, month, kBases);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}
BENCHMARK(BM_WalkAroundMonthRead)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LegalWalkAround(benchmark::State& state) {
  const auto work_file = ScratchFolder("legal_walk_around") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = ReadMonth(month, worker::kLegalWalkAroundMonth);
    worker::Select(month.KartMemTable, panels::LegalFilter(Books(), {}), worker::kAddressOrder);
    auto book = Template(worker::kLegalWalkAroundTemplate);
    worker::FillLegalWalkAround(book->ActiveSheet(), month, "МУП Водоканал", open);
    book->Save(work_file);
    state.counters["selected"] = month.KartMemTable.RecordCount();
  }
}
BENCHMARK(BM_LegalWalkAround)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline of the legal sheet and the deadlines: the accounts and meters read whole, as the other
// lists read them.
void BM_AccountsAndMetersRead(benchmark::State& state) {
  for (auto _ : state) {
    data::Tables month;
    worker::LoadOpenMonthAccounts(BigDemo().query, month);
    benchmark::DoNotOptimize(month.countsMemTable.RecordCount());
  }
}
BENCHMARK(BM_AccountsAndMetersRead)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VerificationDeadlines(benchmark::State& state) {
  const auto work_file = ScratchFolder("verification_deadlines") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode due = ReadMonth(month, worker::kVerificationMonth).Next();
    benchmark::DoNotOptimize(worker::AnyMeterDue(month.countsMemTable, due));
    worker::Select(month.KartMemTable, panels::IndividualFilter(Books(), {}), worker::kAddressOrder);
    auto book = Template(worker::kVerificationTemplate);
    worker::FillVerificationDeadlines(book->ActiveSheet(), month, "МУП Водоканал", due);
    book->Save(work_file);
    state.counters["listed"] = book->ActiveSheet().UsedRange().RowsCount() - 5;
  }
}
BENCHMARK(BM_VerificationDeadlines)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AmenitiesList(benchmark::State& state) {
  const auto work_file = ScratchFolder("amenities") / "buf.xlsx";
  worker::AmenitiesSetup setup{data::PeriodCode::Require("k" + BigDemo().suffix), "", "Бухгалтер", {}};
  {
    MemTable& kinds = Books().vid_nachisMemTable;
    auto hold = kinds.Hold();
    for (kinds.First(); !kinds.Eof(); kinds.Next())
      setup.kinds.push_back({kinds.FieldByName("id").AsString(), kinds.FieldByName("name").AsString()});
  }
  for (auto _ : state) {
    data::Tables month;
    worker::LoadMonthColumns(BigDemo().query, setup.month, month, worker::kAmenitiesMonth);
    worker::Select(month.KartMemTable, panels::IndividualFilter(Books(), {}), "");
    auto book = Template(worker::kAmenitiesTemplate);
    worker::FillAmenitiesList(book->ActiveSheet(), month, setup);
    book->Save(work_file);
  }
}
BENCHMARK(BM_AmenitiesList)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The amenities list's baseline: its five tables read whole.
void BM_AmenitiesMonthRead(benchmark::State& state) {
  static constexpr const char* kBases[] = {"Kart", "udob", "tarif", "kart_u", "saldo"};
  const auto month_code = data::PeriodCode::Require("k" + BigDemo().suffix);
  for (auto _ : state) {
    data::Tables month;
    worker::LoadMonthTables(BigDemo().query, month_code, month, kBases);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}
BENCHMARK(BM_AmenitiesMonthRead)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole individuals' sheet turned into buf.xls and into the PDF that goes to the printer by the warm
// LibreOffice the program keeps: two loads of the workbook, as each conversion alone, beside one load for
// both, as the print mode's output does.
const std::filesystem::path& WholeSheet() {
  static const std::filesystem::path file = [] {
    data::Tables month;
    const data::PeriodCode open = ReadMonth(month, worker::kIndividualWalkAroundMonth);
    worker::Select(month.KartMemTable, panels::IndividualFilter(Books(), {}), worker::kAddressOrder);
    auto book = Template(worker::kIndividualWalkAroundTemplate);
    worker::FillIndividualWalkAround(book->ActiveSheet(), month, {open, ""});
    const auto saved = ScratchFolder("walk_around_conversion") / "buf.xlsx";
    book->Save(saved);
    return saved;
  }();
  return file;
}

void BM_WalkAroundXlsAndPdfTwoLoads(benchmark::State& state) {
  const auto& sheet = WholeSheet();
  office::LibreOffice& office = office::LibreOffice::Shared();
  office.Start();
  for (auto _ : state) {
    office.Convert(sheet, sheet.parent_path() / "buf.xls", office::FileFormat::Xls);
    office.Convert(sheet, sheet.parent_path() / "buf.pdf", office::FileFormat::Pdf);
  }
}
BENCHMARK(BM_WalkAroundXlsAndPdfTwoLoads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WalkAroundXlsAndPdfOneLoad(benchmark::State& state) {
  const auto& sheet = WholeSheet();
  office::LibreOffice& office = office::LibreOffice::Shared();
  office.Start();
  const office::Conversion both[] = {{sheet.parent_path() / "buf.xls", office::FileFormat::Xls},
                                     {sheet.parent_path() / "buf.pdf", office::FileFormat::Pdf}};
  for (auto _ : state) office.ConvertAll(sheet, both);
}
BENCHMARK(BM_WalkAroundXlsAndPdfOneLoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
