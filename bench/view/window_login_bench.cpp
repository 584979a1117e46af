// The whole program (every part installed, as it starts) logged in on the demos of 50 000 and 200 000
// accounts, in the window and, as its baseline, in the headless driver: the work date confirmed and the
// password typed, then Enter to the main screen idle (the loaders done, the worker without a job, nothing
// queued). Each login runs in a fresh child process (child/login_child.cpp, linked as the window program or
// the driver is and with nothing of the benchmark's), as the program runs once per session, so that its resident
// size before Enter and after the login, its peak, the bytes of the fields the loaders
// read, the resident pages of mapped files and the heap the allocator holds are its own, not left over from
// an earlier round. The window runs on Qt's offscreen platform with a screen of 1920 x 1080. Run with
// --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true to alternate the rounds.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "demo_database.h"
#include "login/memory_figures.h"

namespace tv::bench {
namespace {

using Figures = std::map<std::string, double>;

constexpr std::string_view kFigurePrefix = "figure ";
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// The offscreen platform's screen, as a configuration file of the platform.
std::filesystem::path OffscreenConfig() {
  const std::filesystem::path file = std::filesystem::path(TARVELON_BENCH_DATA) / "offscreen-1920x1080.json";
  std::ofstream(file, std::ios::trunc) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )"
                                       << kScreenWidth << R"(, "height": )" << kScreenHeight
                                       << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  return file;
}

// Runs one login in a child process, in the window or in the driver; empty when it failed.
Figures LoginInChild(bool window, const std::filesystem::path& folder) {
  static const std::filesystem::path config = OffscreenConfig();
  const std::string command = window ? "'" + std::string(TARVELON_WINDOW_LOGIN_CHILD) + "' '" + folder.string() +
                                           "' '" + config.string() + "'"
                                     : "'" + std::string(TARVELON_DRIVER_LOGIN_CHILD) + "' '" + folder.string() + "'";
  Figures figures;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return figures;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kFigurePrefix)) continue;
    std::istringstream fields(line.substr(kFigurePrefix.size()));
    std::string key;
    double value = 0;
    if (fields >> key >> value) figures[key] = value;
  }
  if (status != 0) figures.clear();
  return figures;
}

void LoginToIdleMainScreen(benchmark::State& state, bool window) {
  const int accounts = static_cast<int>(state.range(0));
  const std::filesystem::path& folder = BigLoginFolder(accounts);
  Figures figures;
  for (auto _ : state) {
    figures = LoginInChild(window, folder);
    if (figures.empty() || figures["accounts"] < accounts) {
      state.SkipWithError("the login went wrong");
      return;
    }
  }
  for (const char* key : {"resident_mb", "fields_mb", "before_enter_mb", "before_files_mb", "before_heap_used_mb",
                          "peak_mb", "files_mb", "heap_used_mb", "heap_free_mb", "to_menu_ms"})
    state.counters[key] = figures[key];
  state.counters["resident_per_field_byte"] = figures["resident_mb"] / figures["fields_mb"];
}

void BM_WindowLoginToIdleMainScreen(benchmark::State& state) { LoginToIdleMainScreen(state, true); }
void BM_DriverLoginToIdleMainScreen(benchmark::State& state) { LoginToIdleMainScreen(state, false); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("accounts")->Arg(kBigDemoAccounts)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
  b->UseRealTime();
}
BENCHMARK(BM_WindowLoginToIdleMainScreen)->Apply(Sizes);
BENCHMARK(BM_DriverLoginToIdleMainScreen)->Apply(Sizes);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
