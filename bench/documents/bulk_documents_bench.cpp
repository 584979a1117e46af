// Receipts in bulk, receipt blanks and pre-court claims in bulk over the 50 000-account demo month, each
// from its job's start to what would go to the printer: the receipts drawn as PDF chunk by chunk, with
// the time each chunk is handed to the print queue (the first chunk of 500 and the last shown beside the
// whole run, and beside them the read of the month the run starts with), the blanks and the claims filled
// into their workbooks and saved as .xlsx (the conversion by LibreOffice and the print queue left out).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "data/tables.h"
#include "demo_database.h"
#include "platform/office/workbook.h"
#include "platform/print/text_pdf.h"
#include "worker/documents/bulk_claims.h"
#include "worker/documents/bulk_receipts.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/receipt_blanks.h"
#include "worker/month/month_data.h"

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

// Draws each job as the CUPS printer does, ahead of its turn, and keeps the times the first and the last
// job would have been queued.
class DrawingPrinter : public print::TextPrinter {
 public:
  struct Drawn : Prepared {
    std::string pdf;
  };
  void Print(const print::TextJob& job, const std::string& title) override { Send(*Prepare(job, title)); }
  std::unique_ptr<Prepared> Prepare(print::TextJob job, std::string title) const override {
    auto drawn = std::make_unique<Drawn>();
    drawn->pdf = print::RenderPdf(job, title);
    return drawn;
  }
  void Send(Prepared& job) override {
    benchmark::DoNotOptimize(static_cast<Drawn&>(job).pdf);
    last = Clock::now();
    if (jobs++ == 0) first = last;
  }
  int jobs = 0;
  Clock::time_point first, last;
};

// The read the run starts with, alone: the receipts' columns as the run reads them, and the whole tables
// beside them as they were read before.
void BM_ReceiptMonthRead(benchmark::State& state) {
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
    if (state.range(0) == 0)
      worker::LoadMonthColumns(BigDemo().query, open, month, worker::kReceiptMonth);
    else
      worker::LoadMonthTables(BigDemo().query, open, month, worker::kReceiptTables);
  }
  state.SetLabel(state.range(0) == 0 ? "receipt columns" : "whole tables");
}
BENCHMARK(BM_ReceiptMonthRead)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// What the job reads before its first receipt: the month's receipt columns, the books, the individuals.
void ReadReceiptMonth(data::Tables& month) {
  const data::PeriodCode open = worker::LoadPeriods(BigDemo().query, month);
  worker::LoadMonthColumns(BigDemo().query, open, month, worker::kReceiptMonth);
  month.vid_nachisMemTable.CopyFrom(Screen().vid_nachisMemTable);
  month.pribuchMemTable.CopyFrom(Screen().pribuchMemTable);
  worker::Select(month.KartMemTable, "UF LIKE 'Ф%'", worker::kAddressOrder);
}

worker::BulkReceiptSetup ReceiptSetup() {
  worker::BulkReceiptSetup setup;
  setup.work_date = std::chrono::year{2025} / 3 / 5;
  return setup;
}

void BM_BulkReceipts(benchmark::State& state) {
  Screen();  // the login's tables are there before the job starts
  for (auto _ : state) {
    const auto start = Clock::now();
    data::Tables month;
    ReadReceiptMonth(month);
    DrawingPrinter printer;
    const auto done = worker::PrintBulkReceipts(month, ReceiptSetup(), printer);
    state.counters["receipts"] = done.printed;
    state.counters["jobs"] = done.jobs;
    state.counters["first_queued_s"] = std::chrono::duration<double>(printer.first - start).count();
    state.counters["all_queued_s"] = std::chrono::duration<double>(printer.last - start).count();
  }
}
BENCHMARK(BM_BulkReceipts)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kSecond);

// One chunk of 500 receipt pages of the demo drawn as PDF on one thread: the cost per page of the drawing.
void BM_ReceiptChunkPdf(benchmark::State& state) {
  data::Tables month;
  ReadReceiptMonth(month);
  const worker::BulkReceiptSetup setup = ReceiptSetup();
  const worker::ReceiptComposer composer(month, setup);
  print::TextJob job;
  for (size_t a = 0; job.Pages().size() < static_cast<size_t>(worker::kReceiptChunkPages); ++a)
    job.AddText(cards::TextReceipt(composer.Receipt(a)));
  for (auto _ : state) benchmark::DoNotOptimize(print::RenderPdf(job, "Квитанции"));
  state.counters["pages"] = static_cast<double>(job.Pages().size());
}
BENCHMARK(BM_ReceiptChunkPdf)->UseRealTime()->Unit(benchmark::kMillisecond);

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
