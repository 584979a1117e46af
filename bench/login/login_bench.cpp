// The login over a users list of 50 operators, each password an argon2id hash: the lookup alone (one worker
// and one per processor, for the typed password of the last row and for a wrong one, which must test every
// row), and the whole login on the demo database from Enter in the password field to the main menu
// coming on (loaders included), and to the refusal of a wrong password. On the demos of 50 000 and
// 200 000 accounts: from Enter in the password field to the main screen idle (every loader done, the
// open-tasks count shown), with the resident size of the process then beside the bytes of the fields the
// loaders read, the process before Enter, the mapped files (program and libraries), and the heap the
// allocator holds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/driver.h"
#include "demo_database.h"
#include "login/memory_figures.h"
#include "program/program.h"
#include "data/password_hash.h"
#include "data/password_lookup.h"
#include "app/login/install.h"
#include "notify/install.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/connection.h"
#include "platform/sql/file_names.h"
#include "platform/sql/query.h"
#include "setup/tool_cli.h"
#include "support/temp_dir.h"

namespace tv::bench {
namespace {

constexpr int kUsers = 50;

std::string PasswordOf(int user) { return "Пароль" + std::to_string(user); }

const std::vector<std::optional<std::string>>& StoredPasswords() {
  static const auto* stored = [] {
    auto* s = new std::vector<std::optional<std::string>>;
    for (int user = 1; user <= kUsers; ++user) s->emplace_back(data::HashPassword(PasswordOf(user)));
    return s;
  }();
  return *stored;
}

void BM_PasswordLookup(benchmark::State& state) {
  const auto& stored = StoredPasswords();
  const unsigned workers = static_cast<unsigned>(state.range(0));
  const std::string typed = state.range(1) != 0 ? PasswordOf(kUsers) : "неверный";
  for (auto _ : state) benchmark::DoNotOptimize(data::FirstMatchingPassword(typed, stored, workers));
}
BENCHMARK(BM_PasswordLookup)
    ->ArgNames({"workers", "found"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The 300-account demo with 49 more operators; the demo operator's row is the first, the bench logs in
// as the last.
const std::filesystem::path& LoginFolder() {
  static const tv::test::TempDir* dir = [] {
    sql::UseUtf8FileNames();
    auto* d = new tv::test::TempDir;
    std::ostringstream out, err;
    if (dbsetup::RunTool({"create", (d->Path() / "demo").string()}, out, err) != dbsetup::kExitOk)
      throw std::runtime_error(err.str());
    sql::Connection main("bench");
    main.Configure((d->Path() / "demo" / "DATA.FDB").string(), {});
    sql::Query q("bench", main);
    for (int user = 2; user <= kUsers; ++user) {
      q.Execute({"insert into pass (ID, name, dolj, prava, pas, numkvit) values (?, ?, ?, ?, ?, ?)",
                 {user, "Оператор " + std::to_string(user), "Кассир", "2", data::HashPassword(PasswordOf(user)), "0"}});
    }
    return d;
  }();
  static const std::filesystem::path folder = dir->Path() / "demo";
  return folder;
}

// The program on the login panel of a folder, the password typed and Enter not yet pressed.
struct LoginScreen {
  program::Program p;
  std::ostringstream out;
  app::Driver driver{p, out};

  LoginScreen(const std::filesystem::path& folder, const std::string& typed)
      : p(folder, std::make_unique<speech::RecordingVoice>()) {
    login::Install(p);
    notify::Install(p);
    p.form.FloatAnimation1.SetDuration(0.01);
    driver.Start();
    driver.WaitIdle();
    driver.Key("Enter");
    driver.Type(typed);
  }
};

void BM_Login(benchmark::State& state) {
  const bool right = state.range(0) != 0;
  const std::string typed = right ? PasswordOf(kUsers) : "неверный";
  for (auto _ : state) {
    state.PauseTiming();
    LoginScreen screen(LoginFolder(), typed);
    program::Program& p = screen.p;
    app::Driver& driver = screen.driver;
    state.ResumeTiming();

    driver.Key("Enter");
    while (right && !(p.g.focus == "1")) driver.Wait(std::chrono::milliseconds(1));

    state.PauseTiming();
    if (right != (p.g.polzovatel.Get() == "Оператор 50")) state.SkipWithError("the login went wrong");
    driver.Finish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Login)->ArgName("right")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoginToIdleMainScreen(benchmark::State& state) {
  const std::filesystem::path& folder = BigLoginFolder(static_cast<int>(state.range(0)));
  double resident = 0, to_menu_s = 0, before = 0, fields = 0, files = 0, heap_used = 0, heap_free = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoginScreen screen(folder, "1234");  // the demo operator's password
    program::Program& p = screen.p;
    app::Driver& driver = screen.driver;
    before = ResidentMegabytes();
    state.ResumeTiming();

    const auto enter = std::chrono::steady_clock::now();
    driver.Key("Enter");
    while (!(p.g.focus == "1")) driver.Wait(std::chrono::milliseconds(1));
    const auto menu = std::chrono::steady_clock::now();
    driver.WaitIdle();

    state.PauseTiming();
    to_menu_s += std::chrono::duration<double>(menu - enter).count();
    resident = ResidentMegabytes();
    files = ResidentFileMegabytes();
    std::tie(heap_used, heap_free) = HeapMegabytes();
    fields = LoadedFieldsMegabytes(p.tables);
    if (p.tables.KartMemTable.RecordCount() < state.range(0)) state.SkipWithError("the accounts did not load");
    driver.Finish();
    state.ResumeTiming();
  }
  state.counters["resident_mb"] = resident;
  state.counters["fields_mb"] = fields;
  state.counters["resident_per_field_byte"] = fields > 0 ? resident / fields : 0;
  state.counters["before_enter_mb"] = before;
  state.counters["files_mb"] = files;
  state.counters["heap_used_mb"] = heap_used;
  state.counters["heap_free_mb"] = heap_free;
  state.counters["to_menu_ms"] = to_menu_s / static_cast<double>(state.iterations()) * 1000;
}
BENCHMARK(BM_LoginToIdleMainScreen)
    ->ArgName("accounts")
    ->Arg(kBigDemoAccounts)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
