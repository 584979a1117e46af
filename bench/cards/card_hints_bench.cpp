// The hints a card speaks once it is drawn, on the 50 000- and 200 000-account demos: the account's row in
// the copy of the month's accounts, its street's accounts of its class, the suggestions, the meter and
// residents advice. The accounts are taken in turn over the whole month.

#include <benchmark/benchmark.h>

#include "cards/card_hints.h"
#include "demo_card.h"

namespace tv::bench {
namespace {

void BM_CardHints(benchmark::State& state) {
  DemoCard demo("card-hints", static_cast<int>(state.range(0)));
  program::Program& p = demo.P();
  size_t hints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    demo.NextAccount();
    state.ResumeTiming();
    hints += cards::CardHints(p).size();
  }
  state.counters["hints"] = benchmark::Counter(static_cast<double>(hints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CardHints)->Apply(OnBothDemos);

}  // namespace
}  // namespace tv::bench
