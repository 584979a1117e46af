// The payment registers and the ledger of account 62.01 over the 50 000-account demo month, each from its
// job's start to the work file saved, the conversion by LibreOffice left out: the month's tables read into
// the job's own, the selection of the empty panel, the template opened, filled and saved as .xlsx. The
// baselines read the same tables whole (the statements' own time) and do nothing else.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "billing/month_bounds.h"
#include "billing/row_reader.h"
#include "data/tables.h"
#include "document_bench.h"
#include "panels/selection_filter.h"
#include "worker/documents/debtor_lists.h"
#include "worker/documents/ledger_6201.h"
#include "worker/documents/payment_registers.h"
#include "worker/month/month_data.h"

namespace tv::bench {
namespace {

constexpr const char* kRegisterTables[] = {"Kart", "Plat"};
constexpr const char* kLedgerTables[] = {"Kart", "saldo", "nach", "Plat"};

// The payment kinds as the reference loader reads them.
MemTable& Kinds() {
  static MemTable* kinds = [] {
    auto* t = new MemTable("korr");
    auto cursor = BigDemo().query.Open({"select * from korr order by id", {}});
    t->LoadFrom(*cursor);
    return t;
  }();
  return *kinds;
}

void ReadTables(benchmark::State& state, std::span<const char* const> bases) {
  for (auto _ : state) {
    data::Tables month;
    worker::LoadMonthTables(BigDemo().query, Month(), month, bases);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}

void BM_ReadRegisterTables(benchmark::State& state) { ReadTables(state, kRegisterTables); }
BENCHMARK(BM_ReadRegisterTables)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReadLedgerTables(benchmark::State& state) { ReadTables(state, kLedgerTables); }
BENCHMARK(BM_ReadLedgerTables)->Iterations(3)->Unit(benchmark::kMillisecond);

// The demo's first payment kind over the whole month.
void BM_KindRegister(benchmark::State& state) {
  data::Tables& screen = ScreenTables();
  std::string code, name;
  {
    const billing::RowReader korr(Kinds(), {"kod", "name"});
    code = korr.Text(1, 0);
    name = korr.Text(1, 1);
  }
  const billing::MonthBounds bounds = billing::MonthBounds::Of(Month());
  const std::chrono::year_month_day last = bounds.LastDay();
  const worker::KindRegisterSetup setup{name, code, last.year() / last.month() / std::chrono::day{1}, last,
                                        "Кассир", "Иванова И.И."};
  const auto work_file = ScratchFolder("kind_register") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    worker::LoadRegisterMonth(BigDemo().query, Month(), month);
    worker::Select(month.KartMemTable, panels::IndividualFilter(screen, {}), "");
    auto book = Template(worker::kKindRegisterTemplate);
    const auto notes = worker::FillKindRegister(book->ActiveSheet(), month.KartMemTable, month.PlatMemTable, setup);
    book->Save(work_file);
    state.counters["payments"] = month.PlatMemTable.RecordCount();
    state.counters["listed"] = book->ActiveSheet().UsedRange().RowsCount() - 6;
    state.counters["notes"] = static_cast<double>(notes.size());
  }
}
BENCHMARK(BM_KindRegister)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PaymentRegister(benchmark::State& state) {
  data::Tables& screen = ScreenTables();
  const worker::PaymentRegisterSetup setup{Month(), "    ", "Кассир", "Иванова И.И.", std::chrono::year{2026} / 12 / 14};
  const auto work_file = ScratchFolder("payment_register") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    worker::LoadRegisterMonth(BigDemo().query, Month(), month);
    worker::Select(month.KartMemTable, panels::IndividualFilter(screen, {}), "");
    MemTable kinds("kinds");
    kinds.CopyFrom(Kinds());
    auto book = Template(worker::kPaymentRegisterTemplate);
    const auto notes =
        worker::FillPaymentRegister(book->ActiveSheet(), month.KartMemTable, month.PlatMemTable, kinds, setup);
    book->Save(work_file);
    state.counters["payments"] = month.PlatMemTable.RecordCount();
    state.counters["notes"] = static_cast<double>(notes.size());
  }
}
BENCHMARK(BM_PaymentRegister)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Ledger6201(benchmark::State& state) {
  data::Tables& screen = ScreenTables();
  const auto work_file = ScratchFolder("ledger_6201") / "buf.xlsx";
  for (auto _ : state) {
    data::Tables month;
    worker::LoadLedgerMonth(BigDemo().query, Month(), month);
    worker::Select(month.KartMemTable, panels::LegalFilter(screen, {}), "");
    auto book = Template(worker::kLedgerTemplate);
    worker::FillLedger(book->ActiveSheet(), month, {"МУП Водоканал", Month()});
    book->Save(work_file);
    state.counters["entities"] = month.KartMemTable.RecordCount();
  }
}
BENCHMARK(BM_Ledger6201)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench
