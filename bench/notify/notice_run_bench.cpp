// The SMS notice run over a month of 50 000 accounts of which 5 000 owe more than the threshold, against a
// gateway on 127.0.0.1, with the clock injected so that no pause is waited: every debtor notified (a
// balance question, the send, the re-read and the stamp each), and the same month with every debtor
// stamped already, where nothing is sent. The baseline is the database's own share: the 5 000 re-reads and
// stamp updates alone. The house codes' request over the same month where every account has its code
// already: nothing to ask, against the raw read of the accounts' address columns and the identity rows.

#include <benchmark/benchmark.h>

#include "notice_fixture.h"
#include "platform/sql/connection.h"
#include "worker/exchange/house_codes.h"

namespace tv::bench {
namespace {

using notify::test::NoticeFixture;

constexpr int kAccounts = 50'000;
constexpr int kDebtors = 5'000;

NoticeFixture& Month() {
  static NoticeFixture* f = [] {
    auto* month = new NoticeFixture;
    std::vector<notify::test::AccountRow> rows;
    rows.reserve(kAccounts);
    for (int i = 0; i < kAccounts; ++i) {
      const bool debtor = i % (kAccounts / kDebtors) == 0;
      rows.push_back({std::to_string(100000 + i), "89" + std::to_string(100000000 + i),
                      "п. Сосновка, ул. Лесная, д. " + std::to_string(i % 300 + 1), debtor ? 4500.0 : 120.0, "", ""});
    }
    month->AddAccounts(rows);
    month->Login();
    return month;
  }();
  return *f;
}

void SetStamps(NoticeFixture& f, const std::string& data_o) {
  f.P().db.PassTable.Execute({"update " + f.Table("kart") + " set DATA_O=?", {data_o}});
}

void BM_NoticeRunDebtors(benchmark::State& state) {
  NoticeFixture& f = Month();
  int sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetStamps(f, "");
    state.ResumeTiming();
    sent = f.Run(notify::test::At(2025, 10, 15, 10)).debt;
  }
  state.counters["sent"] = sent;
}
BENCHMARK(BM_NoticeRunDebtors)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NoticeRunNothingToSend(benchmark::State& state) {
  NoticeFixture& f = Month();
  SetStamps(f, ",1025,,");
  f.Login();
  int sent = 0;
  for (auto _ : state) sent = f.Run(notify::test::At(2025, 10, 15, 10)).debt;
  state.counters["sent"] = sent;
}
BENCHMARK(BM_NoticeRunNothingToSend)->Unit(benchmark::kMillisecond);

void BM_ReReadAndStampBaseline(benchmark::State& state) {
  NoticeFixture& f = Month();
  sql::Query& q = f.P().db.PassTable;
  for (auto _ : state) {
    for (int i = 0; i < kAccounts; i += kAccounts / kDebtors) {
      const std::string id = std::to_string(100000 + i);
      benchmark::DoNotOptimize(q.Select({"select DATA_O, SALDO from " + f.Table("kart") + " where Id=?", {id}}));
      q.Execute({"update " + f.Table("kart") + " set data_o=? where Id=?", {",1025,,", id}});
    }
  }
}
BENCHMARK(BM_ReReadAndStampBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);

void WithEveryHouseCode(NoticeFixture& f) {
  static bool written = [&f] {
    sql::Transaction tx(f.P().db.DataConnection);
    for (int i = 0; i < kAccounts; ++i)
      f.P().db.PassTable.Execute({"insert into fias (ID, fias) values (?, ?)", {std::to_string(100000 + i), "code"}});
    tx.Commit();
    return true;
  }();
  benchmark::DoNotOptimize(written);
}

void BM_HouseCodesNothingToAsk(benchmark::State& state) {
  NoticeFixture& f = Month();
  WithEveryHouseCode(f);
  worker::HouseCodeSetup setup;
  setup.service = f.gateway.BaseUrl();
  int requests = 0;
  for (auto _ : state) requests = worker::RequestHouseCodes(f.P().db.PassTable, setup).requests;
  state.counters["requests"] = requests;
}
BENCHMARK(BM_HouseCodesNothingToAsk)->Unit(benchmark::kMillisecond);

void BM_HouseCodesRawReadBaseline(benchmark::State& state) {
  NoticeFixture& f = Month();
  WithEveryHouseCode(f);
  for (auto _ : state) {
    MemTable accounts;
    auto cursor = f.P().db.PassTable.Open({"select KOD, NPI, ULI, DOM, KORP, KV from " + f.Table("kart"), {}});
    accounts.LoadFrom(*cursor);
    cursor.reset();
    benchmark::DoNotOptimize(f.P().db.PassTable.Select({"select ID, FIAS from fias", {}}));
  }
}
BENCHMARK(BM_HouseCodesRawReadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
