// The error lists over the 50 000-account demo month, each from its job's start to the work file saved, the
// conversion by LibreOffice left out: the month's rows read, the findings computed, the template filled and
// saved as .xlsx. The baseline is the raw read of the same columns alone.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "demo_database.h"
#include "platform/office/workbook.h"
#include "worker/data_errors.h"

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

}  // namespace
}  // namespace tv::bench
