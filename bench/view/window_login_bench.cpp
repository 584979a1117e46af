// The whole program (every part installed, as it starts) logged in on the demos of 50 000 and 200 000
// accounts, in the window and, as its baseline, in the headless driver: the work date confirmed and the
// password typed, then Enter to the main screen idle (the loaders done, the worker without a job, nothing
// queued). Each login runs in a fresh child process of this bench, as the program runs once per session, so
// that its resident size before Enter and after the login, its peak, the bytes of the fields the loaders
// read, the resident pages of mapped files and the heap the allocator holds are its own, not left over from
// an earlier round. The window runs on Qt's offscreen platform with a screen of 1920 x 1080. Run with
// --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true to alternate the rounds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "app/driver.h"
#include "app/install_parts.h"
#include "demo_database.h"
#include "login/memory_figures.h"
#include "platform/form/keys.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/file_names.h"
#include "program/program.h"
#include "view/window.h"

namespace tv::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kChildFlag = "--login-child";
constexpr std::string_view kFigurePrefix = "figure ";
constexpr std::string_view kPassword = "1234";  // the demo operator's
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
// How long the login screen and the main screen must stay quiet before they are measured: the fade-ins
// end and the window paints what they left.
constexpr auto kSettle = 1000ms;

using Figures = std::map<std::string, double>;

void RecordBeforeEnter(Figures& f) {
  f["before_enter_mb"] = ResidentMegabytes();
  f["before_files_mb"] = ResidentFileMegabytes();
  f["before_heap_used_mb"] = HeapMegabytes().first;
}

void RecordAfterLogin(Figures& f, program::Program& p, Clock::duration to_menu) {
  f["resident_mb"] = ResidentMegabytes();
  f["peak_mb"] = PeakResidentMegabytes();
  f["files_mb"] = ResidentFileMegabytes();
  std::tie(f["heap_used_mb"], f["heap_free_mb"]) = HeapMegabytes();
  f["fields_mb"] = LoadedFieldsMegabytes(p.tables);
  f["accounts"] = p.tables.KartMemTable.RecordCount();
  f["to_menu_ms"] = std::chrono::duration<double, std::milli>(to_menu).count();
}

// Writes the figures for the parent, one a line.
int PrintFigures(const Figures& figures) {
  if (figures.empty()) return 4;
  for (const auto& [key, value] : figures) std::cout << kFigurePrefix << key << ' ' << value << '\n';
  return 0;
}

// The offscreen platform's screen, as a configuration file of the platform.
std::filesystem::path OffscreenConfig() {
  const std::filesystem::path file = std::filesystem::path(TARVELON_BENCH_DATA) / "offscreen-1920x1080.json";
  std::ofstream(file, std::ios::trunc) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )"
                                       << kScreenWidth << R"(, "height": )" << kScreenHeight
                                       << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  return file;
}

// The login in the window, one step on every tick of a timer of the program's loop.
class LoginSteps {
 public:
  explicit LoginSteps(program::Program& p) : p_(p) {}

  void Tick() {
    switch (phase_) {
      case Phase::kLoginScreen:
        if (!Quiet(p_.form.Focused() != nullptr && !p_.form.FloatAnimation1.Running())) return;
        Press("Enter");  // the work date as offered
        for (char ch : kPassword) p_.form.PressKey(tv::form::KeyCodeOfChar(static_cast<unsigned char>(ch)), ch);
        phase_ = Phase::kPasswordTyped;
        return;
      case Phase::kPasswordTyped:
        if (!Quiet(true)) return;
        RecordBeforeEnter(figures_);
        enter_ = Clock::now();
        Press("Enter");
        phase_ = Phase::kLoggingIn;
        return;
      case Phase::kLoggingIn:
        if (menu_ == Clock::time_point() && p_.g.focus == "1") menu_ = Clock::now();
        if (!Quiet(menu_ != Clock::time_point() && p_.loading == 0 && !(p_.worker_busy && p_.worker_busy()) &&
                   p_.loop.Idle()))
          return;
        RecordAfterLogin(figures_, p_, menu_ - enter_);
        phase_ = Phase::kDone;
        p_.form.Close();
        return;
      case Phase::kDone:
        return;
    }
  }

  const Figures& Result() const { return figures_; }

 private:
  enum class Phase { kLoginScreen, kPasswordTyped, kLoggingIn, kDone };

  void Press(std::string_view key) { p_.form.PressKey(*tv::form::KeyCodeByName(key)); }

  // True once `now` has held for kSettle on end.
  bool Quiet(bool now) {
    if (!now) {
      since_ = Clock::time_point();
      return false;
    }
    if (since_ == Clock::time_point()) since_ = Clock::now();
    if (Clock::now() - since_ < kSettle) return false;
    since_ = Clock::time_point();
    return true;
  }

  program::Program& p_;
  Phase phase_ = Phase::kLoginScreen;
  Clock::time_point since_, enter_, menu_;
  Figures figures_;
};

// The child of the window: the program in the window on the folder, logged in.
int RunWindowChild(const std::string& folder, const std::string& offscreen_config) {
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + offscreen_config).c_str(), 1);
  sql::UseUtf8FileNames();
  program::Program p(folder, std::make_unique<speech::RecordingVoice>());
  app::InstallParts(p);
  if (!p.Create()) return 3;
  LoginSteps steps(p);
  p.loop.AddTimer(20ms, [&steps] { steps.Tick(); });
  char name[] = "tarvelon";
  char* argv[] = {name, nullptr};
  const int rc = view::RunWindow(p.form, 1, argv);
  p.Close();
  return rc != 0 ? rc : PrintFigures(steps.Result());
}

// The child of the driver: the same program and login without a window.
int RunDriverChild(const std::string& folder) {
  sql::UseUtf8FileNames();
  program::Program p(folder, std::make_unique<speech::RecordingVoice>());
  app::InstallParts(p);
  std::ostringstream out;
  app::Driver driver(p, out);
  driver.Start();
  driver.WaitIdle();
  driver.Key("Enter");
  driver.Type(kPassword);
  driver.WaitIdle();
  Figures figures;
  RecordBeforeEnter(figures);
  const auto enter = Clock::now();
  driver.Key("Enter");
  while (!(p.g.focus == "1")) driver.Wait(1ms);
  const auto menu = Clock::now();
  driver.WaitIdle();
  RecordAfterLogin(figures, p, menu - enter);
  driver.Finish();
  return PrintFigures(figures);
}

// Runs one login in a child process of this program, in the window or in the driver; empty when it failed.
Figures LoginInChild(bool window, const std::filesystem::path& folder) {
  static const std::filesystem::path config = OffscreenConfig();
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " +
                              std::string(kChildFlag) + (window ? " window '" : " driver '") + folder.string() +
                              "' '" + config.string() + "'";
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

int main(int argc, char** argv) {
  using tv::bench::kChildFlag;
  if (argc == 5 && argv[1] == kChildFlag) {
    return std::string_view(argv[2]) == "window" ? tv::bench::RunWindowChild(argv[3], argv[4])
                                                 : tv::bench::RunDriverChild(argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
