// Opening an account card on the 50 000-account demo, from the list's Enter to the card drawn: the card
// reload of the account's rows, the header, grids and chart, and the charges computed and written for the
// screen. The accounts are taken in turn over the whole month, on a copy of the demo's databases.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "cards/card_open.h"
#include "cards/install_card_views.h"
#include "demo_database.h"
#include "program/program.h"
#include "setup/program_folder.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

void Load(program::Program& p, MemTable& table, const std::string& statement) {
  auto rows = p.db.PassTable.Open({statement, {}});
  table.LoadFrom(*rows);
}

void BM_OpenCard(benchmark::State& state) {
  DemoDatabase& demo = BigDemo();
  demo.connection.Close();  // the file is copied whole
  const fs::path source = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(kBigDemoAccounts));
  const fs::path dir = ScratchFolder("card-open");
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    fs::copy_file(source / file, dir / file);
  {
    program::Program p(dir, nullptr);
    p.db.Configure((dir / dbsetup::kMainDatabaseFile).string(), (dir / dbsetup::kMessageDatabaseFile).string(), {});
    cards::InstallCardViews(p);
    data::Tables& t = p.tables;
    Load(p, t.PERIODMemTable, "SELECT * FROM period order by ID");
    t.PERIODMemTable.Last();
    Load(p, t.KartMemTable, "SELECT * FROM Kart" + demo.suffix);
    for (auto [table, name] : {std::pair{&t.KontMemTable, "kont"}, {&t.RaionMemTable, "Raion"},
                               {&t.routeMemTable, "route"}, {&t.pribuchMemTable, "pribuch"},
                               {&t.vid_nachisMemTable, "vid_nachis"}, {&t.korrMemTable, "korr"}})
      Load(p, *table, std::string("SELECT * FROM ") + name);
    const int accounts = t.KartMemTable.RecordCount();
    int next = 1;
    for (auto _ : state) {
      state.PauseTiming();
      t.KartMemTable.SetRecNo(next);
      next = next % accounts + 7919 % accounts + 1;  // a stride over the whole month
      if (next > accounts) next -= accounts;
      p.g.focus = "111";
      state.ResumeTiming();
      cards::OpenCard(p);
      cards::RefreshCardChart(p);
      p.form.PlotGrid2.OnPaint(p.form.PlotGrid2);
      state.PauseTiming();
      cards::CloseCard(p);
      state.ResumeTiming();
    }
    p.Close();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
