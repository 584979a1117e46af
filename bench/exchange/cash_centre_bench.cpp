// The cash-collection centre's exchanges over the 50 000-account demo month. The cash-desk set: from the
// month's seven tables read to the eleven tables written and zipped, beside the same tables read alone
// (the baseline). The centre's files: 10 000 payments, and 10 000 readings of accounts with one meter,
// read from dBase, checked against the accounts (and the meters of the accounts named, or, the comparison,
// the month's meters read whole), the rows of the accounts whose records are taken read,
// posted and recomputed in one transaction on a copy of the demo's database made before each round off the
// clock, beside the whole month read alone (BM_BankMonthRead).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/payment_posting.h"
#include "data/connections.h"
#include "data/loaded_files.h"
#include "demo_database.h"
#include "platform/dbf/dbf_file.h"
#include "platform/office/zip_package.h"
#include "platform/os/whole_file.h"
#include "worker/exchange/bank_file.h"
#include "worker/exchange/cash_centre_file.h"
#include "worker/exchange/cash_desk_set.h"
#include "worker/month/month_data.h"
#include "worker/month/posting_month.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetBases[] = {"udob", "tarif", "kart_u", "Kart", "saldo", "nach", "counts"};
constexpr int kPaymentRecords = 10000;  // and readings

void BM_CashDeskMonthRead(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(demo.query, month);
    worker::LoadMonthTables(demo.query, open, month, kSetBases);
    benchmark::DoNotOptimize(month.KartMemTable.RecordCount());
  }
}
BENCHMARK(BM_CashDeskMonthRead)->Unit(benchmark::kMillisecond);

void BM_CashDeskSet(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  const fs::path folder = ScratchFolder("cash_desk_set");
  for (auto _ : state) {
    data::Tables month;
    const data::PeriodCode open = worker::LoadPeriods(demo.query, month);
    worker::LoadMonthTables(demo.query, open, month, kSetBases);
    const fs::path set = folder / "bsh";
    fs::remove_all(set);
    fs::create_directories(set);
    for (const char* table : worker::kCashDeskTables)
      fs::copy_file(fs::path(TARVELON_PROGRAM_DIR) / "sh" / (std::string(table) + ".dbf"),
                    set / (std::string(table) + ".dbf"));
    const worker::CashDeskCounts counts = worker::WriteCashDeskSet(month, {open, false, "123456", {}}, set);
    office::ZipPackage zip;
    for (const char* table : worker::kCashDeskTables) {
      const std::string name = std::string(table) + ".dbf";
      zip.Set(name, *os::ReadWholeFile(set / name));
    }
    zip.Write(folder / "set.zip");
    state.counters["accounts"] = counts.accounts;
    state.counters["meters"] = counts.meters;
    state.counters["zip_kb"] = static_cast<double>(fs::file_size(folder / "set.zip")) / 1024;
  }
}
BENCHMARK(BM_CashDeskSet)->Unit(benchmark::kMillisecond);

// A centre's file of `rows` (ls and a value), dated in the demo's open month.
fs::path CentreFile(const fs::path& file, const char* value_field, const std::vector<std::vector<std::string>>& rows) {
  dbf::CreateTable(file, {{"ls", 'C', 10}, {value_field, 'N', 12, 3}, {"date", 'D', 8}}, dbf::CodePage::Cp866);
  dbf::TableAppender t(file);
  for (const auto& row : rows) {
    t.Append();
    t.Set("ls", row[0]);
    t.Set(value_field, std::stod(row[1]));
    t.SetDate("date", "05.12.2026");
  }
  t.Close();
  return file;
}

// Posts a centre's file on a fresh copy of the demo each round.
template <class Post>
void PostRounds(benchmark::State& state, const char* name, Post post) {
  DemoDatabase& demo = BigDemo();
  const fs::path folder = ScratchFolder(name);
  const fs::path copy = folder / "DATA.FDB";
  data::Connections db;
  for (auto _ : state) {
    state.PauseTiming();
    db.CloseAll();
    fs::copy_file(demo.file, copy, fs::copy_options::overwrite_existing);
    db.Configure(copy.string(), copy.string(), {});
    state.ResumeTiming();
    data::Tables month;
    const data::PeriodCode open = worker::LoadPostingAccounts(db.PassTable, month);
    const cards::PostedPayments posted = post(db, open, month);
    state.counters["recomputed"] = posted.accounts;
  }
  db.CloseAll();
}

void BM_CentrePaymentsFile(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : demo.query.Select({"select first " + std::to_string(kPaymentRecords) + " kod from kart" +
                                                demo.suffix + " order by id",
                                            {}})
                             .rows)
    rows.push_back({row[0].AsText(), "123.45"});
  const fs::path file = CentreFile(ScratchFolder("centre_opl") / "opl.dbf", "summa", rows);
  PostRounds(state, "centre_payments", [&](data::Connections& db, const data::PeriodCode& open, data::Tables& month) {
    const dbf::TableReader table(file);
    const worker::CentreFileCheck check =
        worker::CheckCentrePayments(table, worker::AccountsByNumber(month.KartMemTable));
    std::vector<cards::Payment> payments;
    for (const worker::CentrePayment& c : check.payments)
      payments.push_back({c.account_id, {}, c.record, c.amount, c.date, "ю", "РКЦ", "bench", {}, {},
                          "Оплата кассовый центр " + c.amount_text, std::to_string(c.record + 1)});
    state.counters["posted"] = static_cast<double>(payments.size());
    return cards::PostPayments(db, open, month, payments, {}, [&](const std::vector<std::string>& ids) {
      worker::LoadRowsOfAccounts(db.PassTable, open, month, ids, worker::kPostingRows);
    });
  });
}
BENCHMARK(BM_CentrePaymentsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// whole_meters: the month's meters read whole before the check, as the job read them before it read only
// the meters of the accounts the file names (the comparison).
void CentreReadingsFile(benchmark::State& state, bool whole_meters) {
  DemoDatabase& demo = BigDemo();
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : demo.query
                             .Select({"select first " + std::to_string(kPaymentRecords) +
                                          " k.kod, max(c.vm_pokn) from kart" + demo.suffix + " k join counts" +
                                          demo.suffix + " c on c.id = k.id group by k.kod having count(*) = 1",
                                      {}})
                             .rows) {
    std::string previous = row[1].AsText();
    for (char& ch : previous)
      if (ch == ',') ch = '.';
    rows.push_back({row[0].AsText(), std::to_string((previous.empty() ? 0 : std::stod(previous)) + 5)});
  }
  const fs::path file = CentreFile(ScratchFolder("centre_pok") / "pok.dbf", "pok", rows);
  PostRounds(state, "centre_readings", [&](data::Connections& db, const data::PeriodCode& open, data::Tables& month) {
    const dbf::TableReader table(file);
    const auto accounts = worker::AccountsByNumber(month.KartMemTable);
    static constexpr const char* kMeters[] = {"counts"};
    if (whole_meters)
      worker::LoadMonthTables(db.PassTable, open, month, kMeters);
    else
      worker::LoadRowsOfAccounts(db.PassTable, open, month, worker::AccountsOfCentreFile(table, accounts), kMeters);
    const worker::CentreFileCheck check =
        worker::CheckCentreReadings(table, accounts, worker::MetersOfAccounts(month.countsMemTable));
    std::vector<cards::Reading> readings;
    for (const worker::CentreReading& c : check.readings)
      readings.push_back({c.account_id, c.meter_key, c.value, c.date, "bench", "Показания кассовый центр " + c.value});
    state.counters["taken"] = static_cast<double>(readings.size());
    return cards::PostReadings(db, open, month, readings, {}, [&](const std::vector<std::string>& ids) {
      worker::LoadRowsOfAccounts(db.PassTable, open, month, ids, worker::kPostingRows);
    });
  });
}

void BM_CentreReadingsFile(benchmark::State& state) { CentreReadingsFile(state, false); }
BENCHMARK(BM_CentreReadingsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CentreReadingsFileOnWholeMeters(benchmark::State& state) { CentreReadingsFile(state, true); }
BENCHMARK(BM_CentreReadingsFileOnWholeMeters)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tv::bench
