// Opening an account card on the 50 000- and 200 000-account demos, from the list's Enter to the card drawn:
// the card reload of the account's rows, the header, grids and chart, the charges computed and written for
// the screen, and the hints it speaks from the copy of the month's accounts. The accounts are taken in
// turn over the whole month, on a copy of the demo's databases.

#include <benchmark/benchmark.h>

#include "cards/card_open.h"
#include "demo_card.h"

namespace tv::bench {
namespace {

void BM_OpenCard(benchmark::State& state) {
  DemoCard demo("card-open", static_cast<int>(state.range(0)));
  program::Program& p = demo.P();
  for (auto _ : state) {
    state.PauseTiming();
    demo.NextAccount();
    state.ResumeTiming();
    cards::OpenCard(p);
    cards::RefreshCardChart(p);
    p.form.PlotGrid2.OnPaint(p.form.PlotGrid2);
    state.PauseTiming();
    cards::CloseCard(p);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCard)->Apply(OnBothDemos);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
