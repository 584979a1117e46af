/*
 * Builds the card tests' program folder once, copies it into each fixture's own temporary folder
 * and starts a headless program on it with the card's keys installed. MakeProgramFolder creates
 * the databases with January's tables, adds February's and March's month tables, lists a December
 * period that has no tables, and fills the books and three months of rows through Books and Month;
 * PreparedCardFolder makes that folder once. Each fixture copies the main, message and ini files
 * and writes its own connection file. StartCardProgram then attaches the handlers before starting
 * the driver, and loads the periods, March's accounts and the books into memory tables.
 * ListAccountOn and Open put the list on one account and press Enter.
 */
#include "card_fixture.h"

#include "cards/account_panel.h"
#include "cards/account_search.h"
#include "cards/board_announcement.h"
#include "cards/card_open.h"
#include "cards/install_card_views.h"
#include "cards/card_pick_lists.h"
#include "data/db_settings.h"
#include "platform/form/keys.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "worker/month/month_tables.h"
#include "support/driver_script.h"
#include "support/prepared_folder.h"

namespace tv::cards::test {
namespace {

using data::PeriodCode;

// Runs one statement with optional bound parameters, which callers give in the order of the '?'
// marks in the text.
void Exec(sql::Query& q, const std::string& text, std::vector<Value> params = {}) { q.Execute({text, std::move(params)}); }

// Each book is emptied first, so it ends up holding exactly the one row inserted here; NEW_TABLE
// and fias are not emptied.
void Books(sql::Query& q) {
  for (const char* t : {"kont", "Raion", "route", "np", "ulic", "pribuch", "model_pribor", "mesto"})
    Exec(q, std::string("delete from ") + t);
  Exec(q, "insert into kont (ID, name) values (1, 'Петров П.П.')");
  Exec(q, "insert into Raion (ID, name) values (1, 'Городской')");
  Exec(q, "insert into route (ID, name) values (2, 'Участок 2')");
  Exec(q, "insert into np (ID, name) values (1, 'Лесной')");
  Exec(q, "insert into ulic (ID, kod, name, punkt) values (1, '7', 'Садовая', '1')");
  Exec(q, "insert into pribuch (ID, prib) values (1, 'ХВС')");
  Exec(q, "insert into model_pribor (ID, name) values (1, 'СГВ-15')");
  Exec(q, "insert into mesto (ID, name) values (1, 'Кухня')");
  // Two chronology rows for ID 1: the first has no unit or value, and the second has both, which
  // the card appends after the action.
  Exec(q, "insert into NEW_TABLE (ID, dat, tx, znach, oper, dei) values ('1', '05.03.2024', null, null, 'Смирнова', "
          "'Добавлено: звонок')");
  Exec(q, "insert into NEW_TABLE (ID, dat, tx, znach, oper, dei) values ('1', '10.03.2025 12:30:00', 'руб.', '150', "
          "'Смирнова', 'Оплата')");
  // The identity row is keyed by the account number '101', not by the kart ID '1' that the month
  // tables use.
  Exec(q, "insert into fias (ID, pasp, els, fias, snils, inn) values ('101', '4500 123456', 'ELS1', 'F-1', '123-456', "
          "'7700')");
}

// The month's norms and tariffs, and the accounts' rows: 101's name, history and services follow the month.
void Month(sql::Query& q, const PeriodCode& m, const std::string& owner, const std::string& graf, int services,
           bool meter) {
  // Every table name takes the period's suffix, so each call writes only into that month's tables.
  const std::string s = m.Suffix();
  Exec(q, "insert into udob" + s + " (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (1, '1', '1', '1', "
          "'Вода на человека', 3.5, '1')");
  Exec(q, "insert into udob" + s + " (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP) values (2, '2', '2', '2', "
          "'Стоки', 10, '0')");
  Exec(q, "insert into tarif" + s + " (ID, KOD, NAME, TARIF) values (1, '1', 'Вода', 40)");
  Exec(q, "insert into tarif" + s + " (ID, KOD, NAME, TARIF) values (2, '2', 'Стоки', 25.5)");
  // Account 101 takes its owner name and consumption history as bound parameters, so these differ
  // each month while its address and references stay fixed.
  Exec(q, "insert into kart" + s + " (ID, KOD, NAME, ADR, NP, KOD_UL, DOM, K_CHEL, KONT, RAION, RAUTE, N_TEL, "
          "DATA_N, GRAF, UF, SALDO, SOOD, KVI, DOMI) values ('1', '101', ?, 'п. Лесной, ул. Садовая, д. 5', '1', '7', "
          "'5', '3', '1', '1', '2', '89001234567', '01.01.2024', ?, 'Физ. Лицо', 0, '', 0, 5)",
       {owner, graf});
  // Account 102 names controller 9, which the kont book lacks, and leaves district, route and
  // phone empty, so the card shows its fallbacks; its history falls from 16 to 5.
  Exec(q, "insert into kart" + s + " (ID, KOD, NAME, K_CHEL, KONT, RAION, RAUTE, N_TEL, DATA_N, GRAF, UF, UNAME, SALDO, "
          "SOOD, KVI, DOMI) values ('2', '102', 'ООО Ромашка', '2', '9', '', '', '', '', "
          "'16,15,14,13,12,11,10,9,8,7,6,5,', 'Юр. Лицо', 'Ромашка', 0, '', 0, 0)");
  // Service rows 1 to services for ID 1, row i pointing at norm i. Passing 2 gives March both
  // norms, and passing 1 gives January and February only the first.
  for (int i = 1; i <= services; ++i)
    Exec(q, "insert into kart_u" + s + " (ID, KOD_UD, PR_NACH, DATA_N, DATA_K, KOIF, PRIB, I) values ('1', ?, ?, "
            "'01.01.2024', '', '1', '1', ?)",
         {std::to_string(i), std::to_string(i), "s" + std::to_string(i)});
  // Only March's call passes true, so account 101 has a meter in March alone.
  if (meter)
    Exec(q, "insert into counts" + s + " (ID, IND_COU, NOM_COU, PR_COUNT, VM_DN, VM_DK, VM_POKN, VM_POKK, MESTO, "
            "VM_NOMER, VM_PLOMBA, VM_AM_PLOM, PR_NACH) values ('1', 'm1', '1', '1', '01.01.2024', '01.01.2030', '100', "
            "'112', '1', 'N-77', 'P-5', 'GIS-9', '1')");
}

void MakeProgramFolder(const std::filesystem::path& dir) {
  dbsetup::NewProgramFolder folder(dir);
  const auto january = PeriodCode::Require("k0125"), february = PeriodCode::Require("k0225"),
             march = PeriodCode::Require("k0325");
  // January's tables come with the databases, so the loop below adds only February's and March's.
  folder.CreateDatabases(january);
  sql::Query main{"main", folder.Main()};
  sql::Query messages{"messages", folder.Messages()};
  // The post-increment hands each month the current value before advancing: February gets 2 and
  // March 3.
  int id = 2;
  for (const PeriodCode& m : {february, march})
    worker::CreateMonthTables(
        m, id++, worker::DogWidth::MonthClosing, [&](const sql::Statement& s) { main.Execute(s); },
        [&](const sql::Statement& s) { messages.Execute(s); });
  Exec(main, "insert into period (ID, per) values (0, 'k1224')");  // listed, but its tables are gone
  // Books must run after the month tables exist, because Month then fills the suffixed tables they
  // created.
  Books(main);
  Month(main, january, "Иванов (январь)", "1,1,1,1,1,1,1,1,1,1,1,1,", 1, false);
  Month(main, february, "Иванов (февраль)", "9,8,7,6,5,4,3,2,1,0,0,0,", 1, false);
  // March, the open month, gets two services, the meter and a history rising from 5 to 16.
  Month(main, march, "Иванов И.И.", "5,6,7,8,9,10,11,12,13,14,15,16,", 2, true);
  folder.Finish();
}

// Each fixture works on its own copy, so a test may write to the databases without touching the
// shared prepared folder.
void CopyProgramFolder(const std::filesystem::path& dir) {
  const std::filesystem::path made = PreparedCardFolder();
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile, data::kIniFileName})
    std::filesystem::copy_file(made / file, dir / file);
  // The copy gets a fresh connection file naming the main database in this folder rather than the
  // prepared one.
  dbsetup::NewConnFile(dir / dbsetup::kMainDatabaseFile).Save(dir / data::ConnFile::kFileName);
}

// Reads the statement's rows through the program's PassTable connection into the given memory
// table.
void Load(program::Program& p, MemTable& table, const std::string& statement) {
  auto rows = p.db.PassTable.Open({statement, {}});
  table.LoadFrom(*rows);
}

}  // namespace

CardFixture::CardFixture() : CardFixture(Attach{}) {}

// dir is declared before program, so its path exists when the program is built on it; the files
// are copied in only afterwards.
CardFixture::CardFixture(const Attach& attach) : program(dir.Path(), std::make_unique<speech::RecordingVoice>()) {
  CopyProgramFolder(dir.Path());
  StartCardProgram(program, driver, preview, attach);
}

// The folder is made through MakeProgramFolder under this name; callers copy out of it rather than
// write to it.
std::filesystem::path PreparedCardFolder() {
  return tv::test::PreparedFolder("card keys: three months", MakeProgramFolder);
}

void StartCardProgram(program::Program& program, app::Driver& driver, tv::test::FakePreview& preview,
                      const AttachHandlers& attach) {
  program.documents.SetPreviewProgram(preview.Program());
  dispatch::Dispatcher& keys = dispatch::Install(program);
  // The caller's handlers join the same dispatcher as the card's, before the card's own views and
  // lists are attached and before the driver starts.
  if (attach) attach(program, keys);
  InstallCardViews(program);
  FollowBoardAnnouncements(program);
  AttachCardPickLists(program);
  AttachAccountPanel(program);
  driver.Start();

  data::Tables& t = program.tables;
  // Periods are loaded by ID and Last makes the highest the current row: March, ID 3, is the month
  // the card opens on. December's ID 0 makes it the first row, before January.
  Load(program, t.PERIODMemTable, "SELECT * FROM period order by ID");
  t.PERIODMemTable.Last();
  // The account list holds March's kart table, matching the selected month.
  Load(program, t.KartMemTable, "SELECT * FROM Kart0325");
  // Each pair names a memory table and the table it is read from; all ten are loaded whole.
  for (auto [table, name] : {std::pair{&t.KontMemTable, "kont"}, {&t.RaionMemTable, "Raion"},
                             {&t.routeMemTable, "route"}, {&t.NPMemTable, "np"}, {&t.UlMemTable, "ulic"},
                             {&t.pribuchMemTable, "pribuch"}, {&t.model_priborMemTable, "model_pribor"},
                             {&t.mestoMemTable, "mesto"}, {&t.vid_nachisMemTable, "vid_nachis"},
                             {&t.korrMemTable, "korr"}})
    Load(program, *table, std::string("SELECT * FROM ") + name);
  // The screen is put into the state the account search leaves: the pass panel hidden, the
  // background fully opaque, focus "111" and the search line focused.
  program.form.pass.Hide();
  program.form.fon.SetOpacity(1);
  program.g.focus = "111";
  program.form.Edit2.SetFocus();
  // Settle runs last, after every piece of the state above is set.
  driver.Settle();
}

// Finish runs in the destructor body, before any member, the program included, is destroyed.
CardFixture::~CardFixture() { driver.Finish(); }

std::string CardFixture::Run(const std::string& script) {
  return tv::test::RunDriverScript(driver, out, script);
}

// Locate moves the table's cursor, and RecNo counts from one, so the grid row is one less: the
// second account gives row 1.
void ListAccountOn(program::Program& program, const std::string& kod) {
  MemTable& accounts = program.tables.KartMemTable;
  int row = 0;
  {
    auto hold = accounts.Hold();
    // ASSERT_TRUE returns from this function if the account is missing, leaving the grid row
    // untouched.
    ASSERT_TRUE(accounts.Locate("KOD", {Value(kod)}));
    row = accounts.RecNo() - 1;
    // The list as "Найти" with no field filled leaves it, on the account's row: Enter opens what the row shows.
    cards::ListAccounts(program.form, accounts, {.found = accounts.RecordCount()});
  }
  // The row is set after ListAccounts has filled the grid, so Enter opens the account picked here.
  program.form.Grid1.SetRow(row);
}

// The Enter must print nothing; a failing line would print "FAILED: " with its error and fail the
// assertion.
void CardFixture::Open(const std::string& kod) {
  ListAccountOn(program, kod);
  ASSERT_EQ(Run("key Enter\n"), "");
}

// Reads per from the period table's current row, which is the month the card has selected.
std::string CardFixture::SelectedMonth() {
  auto hold = program.tables.PERIODMemTable.Hold();
  return program.tables.PERIODMemTable.FieldByName("per").AsString();
}

}  // namespace tv::cards::test
