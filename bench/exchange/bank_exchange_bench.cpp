// The bank's exchanges over the 50 000-account demo month. The registers: from the job's start (its
// columns of the month's accounts, charges, balances and meters and of the identity table read) to the four
// files' bytes, beside those tables read whole as the baseline, and their building alone. The payment file: a 10 000-line file read, checked,
// posted, its accounts recomputed and committed, on a copy of the demo's database made before each round
// off the clock (the demo itself stays as it is): the accounts read, the file checked, the paying accounts'
// rows read, posted; beside the whole month read alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "data/connections.h"
#include "data/loaded_files.h"
#include "demo_database.h"
#include "platform/text/text.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/bank_registers.h"
#include "worker/month/month_data.h"
#include "worker/month/posting_month.h"

namespace tv::bench {
namespace {

constexpr const char* kRegisterBases[] = {"Kart", "saldo", "nach", "counts"};
constexpr int kBankLines = 10000;

// What the registers read: the open month's accounts, balances, charges and meters and the identity table,
// whole (the baseline).
data::PeriodCode ReadRegisterMonth(sql::Query& q, data::Tables& month) {
  const data::PeriodCode open = worker::LoadPeriods(q, month);
  worker::LoadMonthTables(q, open, month, kRegisterBases);
  auto cursor = q.Open({"SELECT * FROM Fias", {}});
  month.FiasMemTable.LoadFrom(*cursor);
  return open;
}

void BM_RegistersMonthRead(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  for (auto _ : state) {
    data::Tables month;
    ReadRegisterMonth(demo.query, month);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}
BENCHMARK(BM_RegistersMonthRead)->Unit(benchmark::kMillisecond);

void BM_Registers(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadBankRegisterMonth(demo.query, month);
    const worker::BankRegisterSet set = worker::BuildBankRegisters(month, open, month.FiasMemTable, {});
    size_t bytes = 0;
    for (const text::RegisterLines* lines : {&set.payments, &set.meters, &set.water, &set.sewerage})
      bytes += lines->Bytes().size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["payment_lines"] = static_cast<double>(set.payments.LineCount());
    state.counters["meter_lines"] = static_cast<double>(set.meters.LineCount());
  }
}
BENCHMARK(BM_Registers)->Unit(benchmark::kMillisecond);

void BM_RegistersBuildOnly(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  data::Tables month;
  const data::PeriodCode open = worker::LoadBankRegisterMonth(demo.query, month);
  for (auto _ : state) {
    const worker::BankRegisterSet set = worker::BuildBankRegisters(month, open, month.FiasMemTable, {});
    benchmark::DoNotOptimize(set.payments.LineCount());
  }
}
BENCHMARK(BM_RegistersBuildOnly)->Unit(benchmark::kMillisecond);

// The bank's file for every fifth account of the demo, 10 000 lines in Windows-1251.
std::string BankFileBytes(DemoDatabase& demo) {
  const ResultSet rows = demo.query.Select({"select first " + std::to_string(kBankLines) + " kod from kart" +
                                               demo.suffix + " order by id",
                                           {}});
  std::string text;
  for (const auto& row : rows.rows)
    text += "05-12-2026;;;;;" + row[0].AsText() + std::string(28, ';') + "123,45;\r\n";
  return text::ToCp1251(text);
}

void BM_BankMonthRead(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(demo.query, month);
    worker::LoadMonthTables(demo.query, open, month);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}
BENCHMARK(BM_BankMonthRead)->Unit(benchmark::kMillisecond);

// What the posting of the file reads: the accounts, the norms and tariffs, and the paying accounts' rows.
void BM_BankPayersRead(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  std::vector<std::string> ids;
  for (const auto& row : demo.query.Select({"select first " + std::to_string(kBankLines) + " id from kart" +
                                                demo.suffix + " order by id",
                                            {}})
                             .rows)
    ids.push_back(row[0].AsText());
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPostingAccounts(demo.query, month);
    worker::LoadRowsOfAccounts(demo.query, open, month, ids, worker::kPostingRows);
    benchmark::DoNotOptimize(month.nachMemTable.RecordCount());
    state.counters["charges"] = month.nachMemTable.RecordCount();
  }
}
BENCHMARK(BM_BankPayersRead)->Unit(benchmark::kMillisecond);

// whole_month: the month read whole before the check, as the posting read it before it read only the
// paying accounts' rows (the comparison).
void BankPaymentFile(benchmark::State& state, bool whole_month) {
  DemoDatabase& demo = BigDemo();
  const std::string bytes = BankFileBytes(demo);
  const std::filesystem::path folder = ScratchFolder("bank_payment_file");
  const std::filesystem::path copy = folder / "DATA.FDB";
  data::Connections db;
  for (auto _ : state) {
    state.PauseTiming();
    db.CloseAll();
    std::filesystem::copy_file(demo.file, copy, std::filesystem::copy_options::overwrite_existing);
    db.Configure(copy.string(), copy.string(), {});
    state.ResumeTiming();

    data::EnsureLoadedFilesTable(db.PassTable);
    data::Tables month;
    const data::PeriodCode open =
        whole_month ? worker::LoadPeriods(db.PassTable, month) : worker::LoadPostingAccounts(db.PassTable, month);
    if (whole_month) worker::LoadMonthTables(db.PassTable, open, month);
    const worker::BankFileCheck check =
        worker::CheckBankFile(worker::BankFileLines(bytes), worker::AccountsByNumber(month.KartMemTable));
    std::vector<cards::Payment> payments;
    for (const worker::BankPayment& b : check.payments)
      payments.push_back({b.account_id, {}, b.index, b.amount, b.date, "в", "Загрузка Сбербанк", "bench", {}, {},
                          "Оплата Сбербанк " + b.amount_text});
    // As the job does: the paying accounts' rows read inside the posting's transaction, once it holds them.
    cards::RowsReader reread;
    if (!whole_month)
      reread = [&](const std::vector<std::string>& ids) {
        worker::LoadRowsOfAccounts(db.PassTable, open, month, ids, worker::kPostingRows);
      };
    const cards::PostedPayments posted = cards::PostPayments(
        db, open, month, payments,
        [&] {
          db.PassTable.Execute(
              data::LoadedFileInsert({data::RecordsDigest("bank", check.records), "bank", "bench", "", "bench", 0}));
        },
        reread);
    state.counters["posted"] = static_cast<double>(posted.numbers.size());
    state.counters["recomputed"] = posted.accounts;
  }
  db.CloseAll();
}

void BM_BankPaymentFile(benchmark::State& state) { BankPaymentFile(state, false); }
BENCHMARK(BM_BankPaymentFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BankPaymentFileOnWholeMonth(benchmark::State& state) { BankPaymentFile(state, true); }
BENCHMARK(BM_BankPaymentFileOnWholeMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
