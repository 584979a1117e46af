// Opening an account card on the 50 000- and 200 000-account demos, from the list's Enter to the card drawn:
// the card reload of the account's rows, the header, grids and chart, the charges computed and written for
// the screen, and the hints it speaks from the copy of the month's accounts. The accounts are taken in
// turn over the whole month, on a copy of the demo's databases.

#include <benchmark/benchmark.h>

#include "cards/card_open.h"
#include "demo_card.h"
#include "growth_rounds.h"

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

// The same at 50 000 and 200 000 accounts in alternated turns, each card closed off the clock: the growth
// of each round.
void BM_OpenCardGrowth(benchmark::State& state) {
  DemoCard from("card-open-from", kGrowthFrom), to("card-open-to", kGrowthTo);
  const auto demo = [&](int accounts) -> DemoCard& { return accounts == kGrowthFrom ? from : to; };
  bool open_from = false, open_to = false;
  const auto opened = [&](int accounts) -> bool& { return accounts == kGrowthFrom ? open_from : open_to; };
  const auto close = [&](int accounts) {
    if (opened(accounts)) cards::CloseCard(demo(accounts).P());
    opened(accounts) = false;
  };
  AlternatedGrowth(
      state, 200,
      [&](int accounts) {
        program::Program& p = demo(accounts).P();
        cards::OpenCard(p);
        opened(accounts) = true;
        cards::RefreshCardChart(p);
        p.form.PlotGrid2.OnPaint(p.form.PlotGrid2);
      },
      [&](int accounts) {
        close(accounts);
        demo(accounts).NextAccount();
      });
  close(kGrowthFrom);
  close(kGrowthTo);
}
BENCHMARK(BM_OpenCardGrowth)->Apply(ThreeRounds);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
