// The bulk readings on the 50 000-account demo, on a copy of its databases: job 16 from its start to the
// readings screen shown for a selection of about 10 000 individuals (the open month read anew, the accounts
// narrowed, the grid filled), and the posting of one reading from Enter in the reading field to the next
// meter shown, its chronology row and the account's charges written in the same transaction.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "billing/month_bounds.h"
#include "cards/bulk_readings.h"
#include "cards/install_card_views.h"
#include "demo_database.h"
#include "panels/selection_filter.h"
#include "platform/form/keys.h"
#include "program/program.h"
#include "setup/program_folder.h"
#include "worker/jobs/job_list.h"

namespace tv::bench {
namespace {

namespace fs = std::filesystem;

void Load(program::Program& p, MemTable& table, const std::string& statement) {
  auto rows = p.db.PassTable.Open({statement, {}});
  table.LoadFrom(*rows);
}

// The demo's databases copied, the program on them with the screen's tables as the login leaves them.
class Screen {
 public:
  Screen() : dir_(ScratchFolder("readings")) {
    DemoDatabase& demo = BigDemo();
    demo.connection.Close();  // the file is copied whole
    const fs::path source = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(kBigDemoAccounts));
    for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
      fs::copy_file(source / file, dir_ / file);
    p = std::make_unique<program::Program>(dir_, nullptr);
    p->db.Configure((dir_ / dbsetup::kMainDatabaseFile).string(), (dir_ / dbsetup::kMessageDatabaseFile).string(), {});
    cards::InstallCardViews(*p);
    cards::AttachReadingsField(*p);
    data::Tables& t = p->tables;
    Load(*p, t.PERIODMemTable, "SELECT * FROM period order by ID");
    t.PERIODMemTable.Last();
    for (auto [table, name] : {std::pair{&t.KontMemTable, "kont"}, {&t.RaionMemTable, "Raion"},
                               {&t.routeMemTable, "route"}, {&t.pribuchMemTable, "pribuch"}, {&t.NPMemTable, "np"},
                               {&t.vid_nachisMemTable, "vid_nachis"}, {&t.korrMemTable, "korr"}})
      Load(*p, *table, std::string("SELECT * FROM ") + name);
    Load(*p, t.KartMemTable, "SELECT * FROM Kart" + demo.suffix);
    Load(*p, t.udobMemTable, "SELECT * FROM udob" + demo.suffix);
    p->g.focus = "f217";
    p->g.polzovatel = "Смирнова";
    const billing::MonthBounds bounds = billing::MonthBounds::Of(data::PeriodCode::Require("k" + demo.suffix));
    p->g.dn = bounds.dn;
    p->g.dk = bounds.dk;
    p->g.dd = bounds.dd;
    p->g.myDate = bounds.dn + 14;
  }
  ~Screen() {
    p->Close();
    p.reset();
    fs::remove_all(dir_);
  }

  // A selection of about 10 000 individuals: the residents' count whose accounts number closest to it,
  // typed into the panel's field. Returns how many that is.
  int ChooseSelection() {
    MemTable& accounts = p->tables.KartMemTable;
    std::map<std::string, int> counts;
    for (accounts.First(); !accounts.Eof(); accounts.Next())
      if (accounts.FieldByName("UF").AsString().starts_with("Ф")) ++counts[accounts.FieldByName("K_CHEL").AsString()];
    std::string best;
    for (const auto& [residents, n] : counts)
      if (best.empty() || std::abs(n - 10000) < std::abs(counts[best] - 10000)) best = residents;
    p->form.Edit145.SetText(best);
    return counts[best];
  }

  std::unique_ptr<program::Program> p;

 private:
  fs::path dir_;
};

void BM_ReadingsSelection(benchmark::State& state) {
  Screen screen;
  program::Program& p = *screen.p;
  screen.ChooseSelection();
  for (auto _ : state) {
    p.g.focus = "f217";
    jobs::BulkReadingsSelection(p);
    state.counters["selected"] = p.form.Grid2.RowCount();
  }
}
BENCHMARK(BM_ReadingsSelection)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the job after the month is read: the selection made on the accounts and the grid filled.
void BM_ReadingsList(benchmark::State& state) {
  Screen screen;
  program::Program& p = *screen.p;
  screen.ChooseSelection();
  jobs::BulkReadingsSelection(p);
  const std::string selection = panels::IndividualFilter(p.tables, {.residents = p.form.Edit145.Text()});
  MemTable& accounts = p.tables.KartMemTable;
  for (auto _ : state) {
    accounts.SetFiltered(false);
    accounts.SetFilter(selection);
    accounts.SetFiltered(true);
    cards::ShowReadingsAccounts(p);
    state.counters["selected"] = p.form.Grid2.RowCount();
  }
}
BENCHMARK(BM_ReadingsList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostReading(benchmark::State& state) {
  Screen screen;
  program::Program& p = *screen.p;
  screen.ChooseSelection();
  jobs::BulkReadingsSelection(p);
  MemTable& accounts = p.tables.KartMemTable;
  program::TForm1& f = p.form;
  const int selected = accounts.RecordCount();
  int row = 1, posted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The next account with a meter, its box open on the first meter and a reading one above the last.
    do {
      accounts.SetRecNo(row);
      row = row % selected + 1;
      f.Image227.Hide();
      cards::OpenReadingsMeters(p);
    } while (!f.Image227.Visible());
    const double previous = std::atof(p.tables.countsMemTable.FieldByName("vm_pokn").AsString().c_str());
    f.Edit79.SetText(std::to_string(static_cast<long>(std::floor(previous)) + 7));
    int key = tv::form::vk::Enter;
    char32_t ch = 0;
    state.ResumeTiming();
    f.Edit79.OnKeyDown(f.Edit79, key, ch, 0);
    state.PauseTiming();
    ++posted;
    cards::CloseReadingsMeters(p);
    state.ResumeTiming();
  }
  state.counters["posted"] = posted;
}
BENCHMARK(BM_PostReading)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace tv::bench

BENCHMARK_MAIN();
