// Receipts in bulk, receipt blanks and pre-court claims in bulk over the 50 000-account demo month, each
// from its job's start to what would go to the printer: the receipts drawn as PDF chunk by chunk (the time
// to the first chunk of 500 shown beside the whole run), the blanks and the claims filled into their
// workbooks and saved as .xlsx (the conversion by LibreOffice and the print queue left out).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "data/tables.h"
#include "demo_database.h"
#include "platform/office/workbook.h"
#include "platform/print/text_pdf.h"
#include "worker/bulk_claims.h"
#include "worker/bulk_receipts.h"
#include "worker/debtor_lists.h"
#include "worker/month_data.h"
#include "worker/receipt_blanks.h"

namespace tv::bench {
namespace {

using Clock = std::chrono::steady_clock;

data::Tables& Screen() {
  static data::Tables* t = [] {
    auto* tables = new data::Tables;
    LoadLoginTables(BigDemo(), *tables);
    return tables;
  }();
  return *t;
}

// Draws each job as the CUPS printer would and keeps the time of the first one.
class DrawingPrinter : public print::TextPrinter {
 public:
  void Print(const print::TextJob& job, const std::string& title) override {
    benchmark::DoNotOptimize(print::RenderPdf(job, title));
    if (jobs++ == 0) first = Clock::now();
  }
  int jobs = 0;
  Clock::time_point first;
};

void BM_BulkReceipts(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
    worker::LoadMonthTables(BigDemo().query, open, month, worker::kReceiptTables);
    month.vid_nachisMemTable.CopyFrom(Screen().vid_nachisMemTable);
    month.pribuchMemTable.CopyFrom(Screen().pribuchMemTable);
    worker::Select(month.KartMemTable, "UF LIKE 'Ф%'", worker::kAddressOrder);
    worker::BulkReceiptSetup setup;
    setup.work_date = std::chrono::year{2025} / 3 / 5;
    DrawingPrinter printer;
    const auto done = worker::PrintBulkReceipts(month, setup, printer);
    state.counters["receipts"] = done.printed;
    state.counters["jobs"] = done.jobs;
    state.counters["first_job_s"] = std::chrono::duration<double>(printer.first - start).count();
  }
}
BENCHMARK(BM_BulkReceipts)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kSecond);

void BM_ReceiptBlanks1000(benchmark::State& state) {
  const auto file = ScratchFolder("receipt_blanks") / "blanks.xlsx";
  for (auto _ : state) {
    auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kBlankTemplate);
    worker::FillBlanks(book->ActiveSheet(), "МУП Водоканал", 1, worker::BlankPages(1, 1000));
    book->Save(file);
  }
}
BENCHMARK(BM_ReceiptBlanks1000)->Unit(benchmark::kMillisecond);

void BM_BulkClaims(benchmark::State& state) {
  const auto file = ScratchFolder("bulk_claims") / "claims.xlsx";
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
    const char* bases[] = {"Kart", "saldo"};
    worker::LoadMonthTables(BigDemo().query, open, month, bases);
    worker::Select(month.KartMemTable, "UF LIKE 'Ф%'", worker::kAddressOrder);
    auto debtors = worker::ClaimDebtors(month, Screen().vid_nachisMemTable);
    if (debtors.size() > 5000) debtors.resize(5000);
    for (size_t first = 0; first < debtors.size(); first += worker::kClaimChunk) {
      auto book = office::Workbook::Open(std::filesystem::path(TARVELON_PROGRAM_DIR) / worker::kClaimTemplate);
      const std::span<const panels::ClaimAccount> chunk(debtors.data() + first,
                                                        std::min(worker::kClaimChunk, debtors.size() - first));
      worker::FillClaimBlocks(book->ActiveSheet(), chunk, {}, std::chrono::year{2025} / 3 / 1);
      book->Save(file);
    }
    state.counters["claims"] = static_cast<double>(debtors.size());
  }
}
BENCHMARK(BM_BulkClaims)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tv::bench
