// The error lists over the 50 000-account demo month, and the violation analysis and controllers' tasks for
// an area of 2 000 accounts, each from its job's start to the work file saved, the conversion by LibreOffice
// left out: the month's rows read, the findings computed, the template filled and saved as .xlsx. The
// baseline is the raw read of the error lists' columns alone.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "demo_database.h"
#include "platform/office/workbook.h"
#include "panels/selection_filter.h"
#include "worker/documents/data_errors.h"
#include "worker/documents/debtor_lists.h"
#include "worker/month/month_data.h"
#include "worker/documents/violation_analysis.h"

namespace tv::bench {
namespace {

data::PeriodCode Month() { return data::PeriodCode::Require("k" + BigDemo().suffix); }

template <class Blocks>
void ErrorList(benchmark::State& state, worker::ErrorList list, Blocks blocks) {
  const auto work_file = ScratchFolder("error_lists") / "buf.xlsx";
  for (auto _ : state) {
    const worker::MonthErrorRows rows = worker::ReadErrorRows(BigDemo().query, Month(), list);
    const std::vector<worker::ErrorBlock> found = blocks(rows);
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kErrorListTemplate);
    worker::FillErrorList(book->ActiveSheet(), found);
    book->Save(work_file);
    size_t lines = 0;
    for (const auto& b : found) lines += b.lines.size();
    state.counters["lines"] = static_cast<double>(lines);
  }
}

void BM_DataErrors(benchmark::State& state) {
  ErrorList(state, worker::ErrorList::Data, [](const auto& rows) { return worker::DataErrorBlocks(rows); });
}
BENCHMARK(BM_DataErrors)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentErrors(benchmark::State& state) {
  ErrorList(state, worker::ErrorList::Payments,
            [](const auto& rows) { return std::vector<worker::ErrorBlock>{worker::RepeatedPayments(rows)}; });
}
BENCHMARK(BM_PaymentErrors)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChargeErrors(benchmark::State& state) {
  ErrorList(state, worker::ErrorList::Charges,
            [](const auto& rows) { return std::vector<worker::ErrorBlock>{worker::ChargesAbove3000(rows)}; });
}
BENCHMARK(BM_ChargeErrors)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the data errors read, alone.
void BM_DataErrorsRawRead(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(worker::ReadErrorRows(BigDemo().query, Month(), worker::ErrorList::Data));
  }
}
BENCHMARK(BM_DataErrorsRawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first 2 000 individuals in address order stand for one controller's area: the job reads the whole
// open month whatever the area, then works on the area's accounts.
constexpr size_t kAreaAccounts = 2'000;

void NeighbourDocument(benchmark::State& state, bool tasks) {
  static data::Tables* screen = [] {
    auto* t = new data::Tables;
    LoadLoginTables(BigDemo(), *t);
    return t;
  }();
  const auto work_file = ScratchFolder("neighbour_documents") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
    worker::LoadNeighbourMonth(BigDemo().query, open, month);
    worker::Select(month.KartMemTable, panels::IndividualFilter(*screen, {}), worker::kAddressOrder);
    worker::ViolationRows rows = worker::ReadViolationRows(month.KartMemTable, month.kart_uMemTable,
                                                           month.countsMemTable, screen->vid_nachisMemTable,
                                                           month.udobMemTable);
    if (rows.accounts.size() > kAreaAccounts) rows.accounts.resize(kAreaAccounts);
    const worker::NeighbourTokens expected(rows);
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) /
                                       (tasks ? worker::kTasksTemplate : worker::kViolationTemplate));
    if (tasks)
      worker::FillControllerTasks(book->ActiveSheet(), rows, expected, {open, "МУП Водоканал"});
    else
      worker::FillViolationAnalysis(book->ActiveSheet(), rows, expected, {open, "МУП Водоканал"});
    book->Save(work_file);
    state.counters["rows"] = book->ActiveSheet().UsedRange().RowsCount();
  }
}

void BM_ViolationAnalysisArea(benchmark::State& state) { NeighbourDocument(state, false); }
BENCHMARK(BM_ViolationAnalysisArea)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ControllerTasksArea(benchmark::State& state) { NeighbourDocument(state, true); }
BENCHMARK(BM_ControllerTasksArea)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv::bench
