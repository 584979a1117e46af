#pragma once
// Growth from the 50 000- to the 200 000-account demo within one benchmark run: every round times the same
// work at both sizes in alternated turns (50 000, 200 000, 50 000, ...), so that a busier moment of the
// machine falls on both sizes alike, and reports the ratio of the two sizes' times as that round's counters.
// Three repetitions give three rounds and three figures, not only a median.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>

namespace tv::bench {

inline constexpr int kGrowthFrom = 50000;
inline constexpr int kGrowthTo = 200000;

// Wall and process CPU time (the engine's threads included) added up over the turns of one size.
struct GrowthClock {
  double wall_s = 0, cpu_s = 0;

  static double Cpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  void Time(const std::function<void()>& work) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = Cpu();
    work();
    cpu_s += Cpu() - cpu;
    wall_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
};

// run(accounts) is the timed work at that size; untimed(accounts), when given, runs before each turn off the
// clock (putting the next account in place, say). Two turns of each size run before the clock starts, so
// that reading the demos and the heap settling to the larger size cost no round.
//   growth, growth_wall: the 200 000-account time over the 50 000-account one, process CPU and wall clock;
//   ms_50000, ms_200000: the mean process CPU time of one turn at each size.
inline void AlternatedGrowth(benchmark::State& state, int turns, const std::function<void(int accounts)>& run,
                             const std::function<void(int accounts)>& untimed = {}) {
  for (int turn = 0; turn < 2; ++turn)
    for (int accounts : {kGrowthFrom, kGrowthTo}) {
      if (untimed) untimed(accounts);
      run(accounts);
    }
  for (auto _ : state) {
    GrowthClock from, to;
    for (int turn = 0; turn < turns; ++turn)
      for (int accounts : {kGrowthFrom, kGrowthTo}) {
        if (untimed) untimed(accounts);
        (accounts == kGrowthFrom ? from : to).Time([&] { run(accounts); });
      }
    state.counters["growth"] = to.cpu_s / from.cpu_s;
    state.counters["growth_wall"] = to.wall_s / from.wall_s;
    state.counters["ms_50000"] = from.cpu_s / turns * 1000;
    state.counters["ms_200000"] = to.cpu_s / turns * 1000;
  }
}

// One round per repetition, every round shown.
inline void ThreeRounds(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace tv::bench
