#pragma once
// A program on a copy of a demo's databases (50 000 accounts unless told), with the open month's accounts,
// their copy as the login takes it, and the books the card reads, for benchmarks that open cards: the
// list walks the month with a stride so that every account comes in turn from anywhere in the file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo_database.h"
#include "program/program.h"

namespace tv::bench {

// The demos a card bench runs on, its argument: the 50 000 accounts of the other benches and 200 000, where
// the growth of the in-memory work shows. Timed on the wall clock and on the process's CPU, three seconds
// at least.
inline void OnBothDemos(benchmark::internal::Benchmark* b) {
  b->ArgName("accounts")->Arg(kBigDemoAccounts)->Arg(200000);
  b->Unit(benchmark::kMillisecond)->MinTime(3)->MeasureProcessCPUTime()->UseRealTime();
}

class DemoCard {
 public:
  explicit DemoCard(const std::string& scratch_name, int accounts = kBigDemoAccounts);
  ~DemoCard();  // closes the program and removes the copy
  DemoCard(const DemoCard&) = delete;
  DemoCard& operator=(const DemoCard&) = delete;

  program::Program& P() { return *program_; }
  // Puts the list on the next account and the screen on the list, as the card opens from there.
  void NextAccount();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<program::Program> program_;
  int next_ = 1;
};

}  // namespace tv::bench
