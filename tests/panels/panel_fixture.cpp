/*
 * Sets up the driven program that the panel tests run against. A program folder holding a base
 * month and two more months is made through PreparedFolder, copied into each test's directory and
 * given a fresh connection file. DrivenProgram builds the program on that directory, shortens the
 * worker timings and installs its parts. PanelFixture then starts the driver, loads the period
 * list, selects its last row, fills the reference books and leaves focus on Edit2. Tests send
 * scripts through Run and choose months through SelectMonth and SelectedMonth.
 */
#include "panel_fixture.h"

#include "app/install_parts.h"
#include "data/db_settings.h"
#include "memtable/rows.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "worker/month/month_tables.h"
#include "support/driver_script.h"
#include "support/prepared_folder.h"

namespace tv::panels::test {
namespace {

using tv::testing::Load;
constexpr auto T = FieldType::Text;
constexpr auto F = FieldType::Float;

// Creates the databases for k1124, then month tables for k0225 and k0325 with ids 2 and 3, because
// id++ hands out the value before raising it. The two callbacks send each statement to the main or
// the message database.
void MakeProgramFolder(const std::filesystem::path& dir) {
  dbsetup::NewProgramFolder folder(dir);
  folder.CreateDatabases(data::PeriodCode::Require("k1124"));
  sql::Query main{"main", folder.Main()};
  sql::Query messages{"messages", folder.Messages()};
  int id = 2;
  for (const char* per : {"k0225", "k0325"})
    worker::CreateMonthTables(
        data::PeriodCode::Require(per), id++, worker::DogWidth::MonthClosing,
        [&](const sql::Statement& s) { main.Execute(s); }, [&](const sql::Statement& s) { messages.Execute(s); });
  folder.Finish();
}

void CopyThreeMonths(const std::filesystem::path& dir) {
  CopyProgramFolder(tv::test::PreparedFolder("panels: three months", MakeProgramFolder), dir);
}

// The books as the reference loader leaves them: eleven norms and twelve budgets, so that both list caps
// show.
void LoadBooks(data::Tables& t) {
  // Twelve budgets and eleven norms go past the list caps. Budget 2 and norm 1 get the names the
  // tests search for, and norm 1's value becomes 5.1.
  std::vector<std::vector<Value>> budgets;
  for (int i = 1; i <= 12; ++i) budgets.push_back({double(i), "Бюджет " + std::to_string(i)});
  budgets[1][1] = "Муниципальный бюджет";
  Load(t.RaionMemTable, {{"ID", F}, {"NAME", T}}, budgets);
  Load(t.NPMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Сосновка"}, {2.0, "Берёзовка"}, {3.0, "Ивановка"}});
  // Street 5 names settlement 9, which NPMemTable lacks, so it serves as the street of an unknown
  // settlement.
  Load(t.UlMemTable, {{"ID", F}, {"KOD", T}, {"NAME", T}, {"PUNKT", T}},
       {{1.0, "1", "Лесная", "1"}, {2.0, "2", "Мира", "1"}, {3.0, "3", "Лесная", "2"}, {4.0, "4", "Садовая", "3"},
        {5.0, "5", "Без посёлка", "9"}});
  Load(t.routeMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Сосновка-1"}, {2.0, "Сосновка-2"}, {3.0, "Ивановка"}});
  Load(t.KontMemTable, {{"ID", F}, {"NAME", T}, {"TEL", T}}, {{1.0, "Петрова Анна Сергеевна", ""}, {2.0, "Козлов Игорь", ""}});
  Load(t.vid_nachisMemTable, {{"ID", F}, {"NAME", T}}, {{1.0, "Холодное водоснабжение"}, {2.0, "Водоотведение"}});
  std::vector<std::vector<Value>> norms;
  for (int i = 1; i <= 11; ++i) norms.push_back({double(i), std::to_string(i), "Норма " + std::to_string(i), 1.25 * i});
  norms[0][2] = "Водопровод, канализация, ванна";
  norms[0][3] = 5.1;
  Load(t.udobMemTable, {{"ID", F}, {"KOD", T}, {"NAME", T}, {"NORM", F}}, norms);
  Load(t.korrMemTable, {{"ID", F}, {"KOD", T}, {"NAME", T}, {"KVIT", T}},
       {{1.0, "о", "Касса", "*"}, {2.0, "в", "Сбербанк", ""}, {3.0, "а", "Контролер", "*"}});
}

}  // namespace

// Copies the main and message databases and the ini file, then writes a new connection file that
// names the copied main database instead of copying one.
void CopyProgramFolder(const std::filesystem::path& made, const std::filesystem::path& dir) {
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile, data::kIniFileName})
    std::filesystem::copy_file(made / file, dir / file);
  dbsetup::NewConnFile(dir / dbsetup::kMainDatabaseFile).Save(dir / data::ConnFile::kFileName);
}

// The folder is copied in the body, after program has been built on dir's path. A 20 ms poll and a
// 1 ms blink keep waits short, and InstallParts runs last, once the preview program and timings
// are set.
DrivenProgram::DrivenProgram(const std::function<void(const std::filesystem::path&)>& copy_folder)
    : program(dir.Path(), std::make_unique<speech::RecordingVoice>()) {
  copy_folder(dir.Path());
  program.documents.SetPreviewProgram(preview.Program());
  program::WorkerTimings timings;
  timings.poll = std::chrono::milliseconds(20);
  timings.blink = std::chrono::milliseconds(1);
  program.pr.SetTimings(timings);
  app::InstallParts(program);
}

// Finishes the driver before the members, program among them, are destroyed.
DrivenProgram::~DrivenProgram() { driver.Finish(); }

std::string DrivenProgram::Run(const std::string& script) {
  return tv::test::RunDriverScript(driver, out, script);
}

// The driver starts before the period table is read. The query result is reset once its rows are
// loaded, and Last selects the final month in ID order. Focus 1 on Edit2 is the start state that
// tests also restore between runs.
PanelFixture::PanelFixture() : DrivenProgram(CopyThreeMonths) {
  driver.Start();
  auto periods = program.db.PassTable.Open({"SELECT * FROM period order by ID", {}});
  program.tables.PERIODMemTable.LoadFrom(*periods);
  periods.reset();
  program.tables.PERIODMemTable.Last();
  LoadBooks(program.tables);
  program.form.pass.Hide();
  program.form.fon.SetOpacity(1);
  program.g.focus = "1";
  program.form.Edit2.SetFocus();
  driver.Settle();
}

// Reads per from the current period row while holding the table.
std::string PanelFixture::SelectedMonth() {
  auto hold = program.tables.PERIODMemTable.Hold();
  return program.tables.PERIODMemTable.FieldByName("per").AsString();
}

// Moves the period table's current row to per, and fails the test if no row has that value.
void PanelFixture::SelectMonth(const std::string& per) {
  auto hold = program.tables.PERIODMemTable.Hold();
  ASSERT_TRUE(program.tables.PERIODMemTable.Locate("per", {Value(per)}));
}

}  // namespace tv::panels::test
