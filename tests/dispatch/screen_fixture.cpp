/*
 * Builds a two-month program folder once per build and copies it into each test's directory, then
 * starts the program with a recording voice and the preview program, sets fast worker timings, and
 * installs the keys, pick lists, search fields, panels and jobs. A final key block records every
 * key that reaches it. The constructor then leaves the screen as a login would: periods loaded
 * with the newest selected, March accounts loaded, the main menu shown. Run feeds driver scripts.
 * EndHandedOverJob strips the marks a running job puts on the focus codes. SelectMonth and
 * SelectedMonth move and read the period cursor under a hold.
 */
#include "screen_fixture.h"

#include "cards/pick_list.h"
#include "cards/search_fields.h"
#include "data/db_settings.h"
#include "panels/install.h"
#include "worker/jobs/job_list.h"
#include "platform/form/keys.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "worker/month/month_tables.h"
#include "support/driver_script.h"
#include "support/prepared_folder.h"

namespace tv::dispatch::test {
namespace {

// February 2025 (period 1) and March 2025 (period 2, the open month), an account in February and two in March.
void MakeProgramFolder(const std::filesystem::path& dir) {
  dbsetup::NewProgramFolder folder(dir);
  const auto february = data::PeriodCode::Require("k0225");
  const auto march = data::PeriodCode::Require("k0325");
  // The databases are created with February as their month; March is then added as period 2, its
  // month tables written through the two queries into the main and message databases.
  folder.CreateDatabases(february);
  sql::Query main{"main", folder.Main()};
  sql::Query messages{"messages", folder.Messages()};
  worker::CreateMonthTables(
      march, 2, worker::DogWidth::MonthClosing, [&](const sql::Statement& s) { main.Execute(s); },
      [&](const sql::Statement& s) { messages.Execute(s); });
  const char* insert = "insert into kart%s (ID, KOD, NAME, UF) values (?, ?, ?, ?)";
  auto account = [&](const data::PeriodCode& month, const char* id, const char* kod, const char* name) {
    std::string text = insert;
    // Only the first "%s" is replaced, with the month's suffix, so one text serves both months'
    // account tables.
    text.replace(text.find("%s"), 2, month.Suffix());
    main.Execute({text, {Value(id), Value(kod), Value(name), Value("Ф")}});
  };
  account(february, "1", "101", "Старый");
  account(march, "1", "101", "Иванов");
  account(march, "2", "102", "Петров");
  folder.Finish();
}

// The folder is made once per build of the test program and copied for each test; conn.txt names the copy's
// database.
void CopyProgramFolder(const std::filesystem::path& dir) {
  const std::filesystem::path made = tv::test::PreparedFolder("dispatch: two months", MakeProgramFolder);
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile, data::kIniFileName})
    std::filesystem::copy_file(made / file, dir / file);
  // Written after the copy so the connection names this directory's database rather than the
  // prepared folder's.
  dbsetup::NewConnFile(dir / dbsetup::kMainDatabaseFile).Save(dir / data::ConnFile::kFileName);
}

}  // namespace

ScreenFixture::ScreenFixture(std::chrono::milliseconds worker_poll)
    : program(dir.Path(), std::make_unique<speech::RecordingVoice>()) {
  CopyProgramFolder(dir.Path());
  program.documents.SetPreviewProgram(preview.Program());
  program::WorkerTimings timings;
  timings.poll = worker_poll;
  timings.blink = std::chrono::milliseconds(1);
  program.pr.SetTimings(timings);

  keys = &Install(program);
  cards::PickLists& lists = cards::InstallPickLists(program);
  cards::AttachSearchFields(program, lists);
  panels::Install(program, *keys, lists);
  jobs::RegisterJobs(program);
  // Consumes::No lets the key go on past this recorder; BackToMainMenu empties the record.
  keys->form_blocks.Add(FormKeySlot::FunctionKeys,
                        {"test: what the last block sees", kAnyKey, nullptr,
                         [this](KeyPress& press) { seen_by_last_block.push_back(press.key); }, Consumes::No});
  driver.Start();

  // What the login leaves behind: the months with the open one selected, its accounts, the main screen
  // shown and the main menu on its first item, the keyboard on the message line.
  auto periods = program.db.PassTable.Open({"SELECT * FROM period order by ID", {}});
  program.tables.PERIODMemTable.LoadFrom(*periods);
  // The query result is released as soon as the table holds its rows; the same is done for the
  // accounts.
  periods.reset();
  // Periods are ordered by ID, so Last selects March, the open month.
  program.tables.PERIODMemTable.Last();
  auto accounts = program.db.PassTable.Open({"SELECT * FROM Kart0325", {}});
  program.tables.KartMemTable.LoadFrom(*accounts);
  accounts.reset();
  program.form.pass.Hide();
  program.form.fon.SetOpacity(1);
  BackToMainMenu();
  driver.Settle();
}

ScreenFixture::~ScreenFixture() { driver.Finish(); }

std::string ScreenFixture::Run(const std::string& script) {
  return tv::test::RunDriverScript(driver, out, script);
}

void ScreenFixture::EndHandedOverJob() {
  // A failed assertion returns at once and leaves the focus codes untouched.
  ASSERT_TRUE(program.g.focusPr.StartsWith("f")) << "no job shows as running";
  // Drops the leading mark, e.g. "f212" becomes "212"; an empty code stays empty.
  auto unmark = [](std::string& code) { code.erase(0, 1); };
  program.g.focus.Update(unmark);
  program.g.focKart.Update(unmark);
  program.g.focusPr.Clear();
  program.form.stop.Hide();
  program.form.lstop.SetText("");
}

void ScreenFixture::BackToMainMenu() {
  auto& f = program.form;
  // Every panel a test may have opened is hidden, whichever it was.
  for (tv::form::Control* panel :
       {static_cast<tv::form::Control*>(&f.Imdokf), static_cast<tv::form::Control*>(&f.Imdok),
        static_cast<tv::form::Control*>(&f.Imser), static_cast<tv::form::Control*>(&f.ImNast),
        static_cast<tv::form::Control*>(&f.Image211), static_cast<tv::form::Control*>(&f.Image168),
        static_cast<tv::form::Control*>(&f.Image209), static_cast<tv::form::Control*>(&f.Image306),
        static_cast<tv::form::Control*>(&f.imsprav), static_cast<tv::form::Control*>(&f.Image327)})
    panel->Hide();
  f.Image4.Show();
  // No menu item is highlighted; focus "1" puts the menu on its first item.
  for (tv::form::Control* highlight : {&f.Image6, &f.Image146, &f.Image7, &f.Image8}) highlight->Hide();
  program.g.focus = "1";
  program.g.focusPr.Clear();
  f.Edit2.Clear();
  f.Edit2.SetFocus();
  seen_by_last_block.clear();
}

void ScreenFixture::SelectMonth(const std::string& per) {
  // The hold guards the cursor move; the assertion fails when no period has that code.
  auto hold = program.tables.PERIODMemTable.Hold();
  ASSERT_TRUE(program.tables.PERIODMemTable.Locate("per", {Value(per)}));
}

std::string ScreenFixture::SelectedMonth() {
  auto hold = program.tables.PERIODMemTable.Hold();
  return program.tables.PERIODMemTable.FieldByName("per").AsString();
}

}  // namespace tv::dispatch::test
