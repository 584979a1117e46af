/*
 * Builds a program over a private copy of a demo's two database files and fills its in-memory
 * tables as the login and an open card leave them. NextAccount then walks the account list with a
 * fixed stride. The demo's connection is closed before the files are copied. The destructor closes
 * the program before the folder is removed.
 */
#include "demo_card.h"

#include "cards/install_card_views.h"
#include "demo_database.h"
#include "setup/program_folder.h"

namespace tv::bench {

namespace fs = std::filesystem;

namespace {

void Load(program::Program& p, MemTable& table, const std::string& statement) {
  auto rows = p.db.PassTable.Open({statement, {}});
  table.LoadFrom(*rows);
}

}  // namespace

DemoCard::DemoCard(const std::string& scratch_name, int accounts) {
  DemoDatabase& demo = Demo(accounts);
  demo.connection.Close();  // the file is copied whole
  const fs::path source = fs::path(TARVELON_BENCH_DATA) / ("demo" + std::to_string(accounts));
  dir_ = ScratchFolder(scratch_name);
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    fs::copy_file(source / file, dir_ / file);
  program_ = std::make_unique<program::Program>(dir_, nullptr);
  program::Program& p = *program_;
  p.db.Configure((dir_ / dbsetup::kMainDatabaseFile).string(), (dir_ / dbsetup::kMessageDatabaseFile).string(), {});
  cards::InstallCardViews(p);
  data::Tables& t = p.tables;
  Load(p, t.PERIODMemTable, "SELECT * FROM period order by ID");
  // The period rows are ordered by ID, so the current row becomes the one with the highest ID.
  t.PERIODMemTable.Last();
  Load(p, t.KartMemTable, "SELECT * FROM Kart" + demo.suffix);
  t.kartdMemTable.CopyFrom(t.KartMemTable);  // the copy the login takes, the card's neighbours
  Load(p, t.udobMemTable, "SELECT * FROM udob" + demo.suffix);  // the month's norms, as a card leaves them
  for (auto [table, name] : {std::pair{&t.KontMemTable, "kont"}, {&t.RaionMemTable, "Raion"},
                             {&t.routeMemTable, "route"}, {&t.pribuchMemTable, "pribuch"},
                             {&t.vid_nachisMemTable, "vid_nachis"}, {&t.korrMemTable, "korr"}})
    Load(p, *table, std::string("SELECT * FROM ") + name);
}

DemoCard::~DemoCard() {
  // The program is closed and released first, so nothing still has the copied files open when
  // remove_all deletes them.
  program_->Close();
  program_.reset();
  fs::remove_all(dir_);
}

void DemoCard::NextAccount() {
  program::Program& p = *program_;
  const int accounts = p.tables.KartMemTable.RecordCount();
  p.tables.KartMemTable.SetRecNo(next_);
  // Keeps next_ in 1..accounts with at most one subtraction. At 50 000 accounts, 1 becomes 7921,
  // and 49000 gives 56920, which wraps to 6920.
  next_ = next_ % accounts + 7919 % accounts + 1;  // a stride over the whole month
  if (next_ > accounts) next_ -= accounts;
  p.g.focus = "111";
}

}  // namespace tv::bench
