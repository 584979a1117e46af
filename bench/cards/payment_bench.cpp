// Posting a payment on the 50 000-account demo, from the Enter on "ОПЛАТА" to the balance block drawn
// again: the payment, the account's last payment, the chronology row and the receipt counter in one
// transaction, then the account's charges computed again. The printer takes no part. The accounts are
// taken in turn over the whole month, each card opened before the clock runs.

#include <benchmark/benchmark.h>

#include "cards/card_open.h"
#include "cards/payment.h"
#include "demo_card.h"

namespace tv::bench {
namespace {

void BM_PostPayment(benchmark::State& state) {
  DemoCard demo("payment");
  program::Program& p = demo.P();
  const ResultSet user = p.db.PassTable.Select({"select first 1 ID, name from pass order by ID", {}});
  p.g.polzovatelid = user.rows.at(0)[0].AsText();
  p.g.polzovatel = user.rows.at(0)[1].AsText();
  std::string kind;
  {
    MemTable& kinds = p.tables.korrMemTable;
    auto hold = kinds.Hold();
    kinds.First();
    kind = kinds.FieldByName("kod").AsString() + " " + kinds.FieldByName("name").AsString();
  }
  for (auto _ : state) {
    state.PauseTiming();
    demo.NextAccount();
    cards::OpenCard(p);
    p.g.focKart = "21";
    p.form.Edit18.SetText(kind);
    p.form.Edit22.SetText("150,75");
    p.form.Edit19.SetText("05.03.2025");
    p.form.Memo2.SetText("оплата за месяц");
    p.form.Image55.Show();
    state.ResumeTiming();
    cards::PostFromPanel(p);
    state.PauseTiming();
    cards::CloseCard(p);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PostPayment)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace tv::bench
