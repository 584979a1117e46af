// The month's summary sheets over the 50 000-account demo month, each variant from the job's start to the
// work file saved, the conversion by LibreOffice left out: the month's accounts, balance rows, charges,
// payments and meters read into the job's own tables, the selection, the grouped pass, the template
// filled and saved as .xlsx. The baseline is the five tables read whole, as the month loader reads them.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/tables.h"
#include "demo_database.h"
#include "panels/selection_filter.h"
#include "platform/office/workbook.h"
#include "worker/documents/summary_job.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

data::Tables& ScreenTables() {
  static data::Tables* t = [] {
    auto* tables = new data::Tables;
    LoadLoginTables(BigDemo(), *tables);
    return tables;
  }();
  return *t;
}

worker::SummaryJob Job(worker::SheetVariant variant) {
  data::Tables& t = ScreenTables();
  const bool legal = variant == worker::SheetVariant::Legal;
  return {variant,
          data::PeriodCode::Require("k" + BigDemo().suffix),
          legal ? panels::LegalFilter(t, {}) : panels::IndividualFilter(t, {}),
          {},
          worker::ListedGroups(t.RaionMemTable, {}),
          worker::ListedGroups(t.NPMemTable, {}),
          {"МУП Водоканал", "Директор", "", "", ""}};
}

void Sheet(benchmark::State& state, worker::SummaryKind kind, worker::SheetVariant variant) {
  const worker::SummaryJob job = Job(variant);
  const auto work_file = ScratchFolder("summary_sheets") / "buf.xlsx";
  for (auto _ : state) {
    const auto document = worker::MakeSummary(BigDemo().query, job, kind);
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / document->template_name);
    worker::FillGroupSheet(book->ActiveSheet(), document->frame, document->lines.lines, document->lines.total);
    book->Save(work_file);
    state.counters["lines"] = static_cast<double>(document->lines.lines.size());
  }
}

constexpr auto kLegal = worker::SheetVariant::Legal;
constexpr auto kIndividuals = worker::SheetVariant::Individuals;
BENCHMARK_CAPTURE(Sheet, balance_legal, worker::SummaryKind::Balance, kLegal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, balance_individuals, worker::SummaryKind::Balance, kIndividuals)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, realisation_legal, worker::SummaryKind::Realisation, kLegal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, realisation_individuals, worker::SummaryKind::Realisation, kIndividuals)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, meters_legal, worker::SummaryKind::MeterRealisation, kLegal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, meters_individuals, worker::SummaryKind::MeterRealisation, kIndividuals)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, imbalance_legal, worker::SummaryKind::Imbalance, kLegal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheet, imbalance_individuals, worker::SummaryKind::Imbalance, kIndividuals)
    ->Unit(benchmark::kMillisecond);

// The baseline: the five tables of the month read, nothing more.
void BM_SummaryMonthRead(benchmark::State& state) {
  const data::PeriodCode month = data::PeriodCode::Require("k" + BigDemo().suffix);
  const char* const bases[] = {"Kart", "saldo", "nach", "Plat", "counts"};
  for (auto _ : state) {
    data::Tables t;
    worker::LoadMonthTables(BigDemo().query, month, t, bases);
    state.counters["accounts"] = t.KartMemTable.RecordCount();
  }
}
BENCHMARK(BM_SummaryMonthRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
