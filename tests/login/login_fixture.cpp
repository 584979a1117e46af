/*
 * Builds the login tests' program folder and copies it into each test's temporary folder, runs a
 * headless workstation on the copy, and gives the test its own connections to the copied
 * databases. LoginTest's constructor copies the folder. The test may add rows through Main() or
 * Messages() and then calls Start(), whose Workstation shortens the worker, loader, feed and clock
 * intervals, installs the program's parts and waits for the driver to go idle.
 */
#include "login_fixture.h"

#include <chrono>
#include <thread>

#include "cards/install_card_views.h"
#include "data/db_settings.h"
#include "data/password_hash.h"
#include "dispatch/dispatcher.h"
#include "app/login/install.h"
#include "notify/install.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/file_names.h"
#include "settings/install.h"
#include "setup/program_folder.h"
#include "support/fresh_database.h"
#include "worker/month/month_tables.h"
#include "support/driver_script.h"
#include "support/prepared_folder.h"

namespace tv::login::test {
namespace {

// Sets up the folder behind every test: March 2025's databases, a cashier whose password is stored
// as a hash, an engineer whose password stays in clear, charge kinds 1 to 3 and three accounts.
void MakeProgramFolder(const std::filesystem::path& dir) {
  dbsetup::NewProgramFolder folder(dir);
  folder.CreateDatabases(data::PeriodCode::Require("k0325"));
  sql::Query main{"main", folder.Main()};
  const char* user = "insert into pass (ID, name, dolj, prava, pas, numkvit) values (?, ?, ?, ?, ?, ?)";
  main.Execute({user, {1, "Иванова", "Кассир", "2", data::HashPassword(kCashierPassword), "7"}});
  main.Execute({user, {2, "Петров", "Инженер", "1", kEngineerPassword, "0"}});
  // Kind k takes names[k - 1], so the start summary's paragraphs follow kinds 1 to 3 in this
  // order.
  for (int kind = 1; kind <= 3; ++kind) {
    const char* names[] = {"Холодное водоснабжение", "Водоотведение", "Полив"};
    main.Execute({"insert into vid_nachis (ID, name, ei) values (?, ?, ?)", {kind, names[kind - 1], "м3"}});
  }
  const char* account = "insert into kart0325 (ID, KOD, NAME, UF, N_TEL, DATA_R, DOM, UDOB, DATA_OP, SALDO) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  main.Execute({account, {"1", "101", "Иванов Пётр Ильич", "Ф", "89001234567", "01.01.1970", "5", "t1ru1d",
                          "05.03.2025", 100.0}});
  main.Execute({account, {"2", "102", "Сидорова Анна Петровна", "Ф", "89001234568", "02.02.1980", "7", "t1ru1d",
                          "06.03.2025", 200.0}});
  main.Execute({account, {"3", "103", "Котов Иван Сергеевич", "Ф", "89001234569", "03.03.1990", "9", "t1ru1d",
                          "07.03.2025", 300.0}});
  folder.Finish();
}

}  // namespace

void CopyProgramFolder(const std::filesystem::path& dir) {
  // The prepared folder is asked for under this description with MakeProgramFolder as its builder;
  // only its two databases and the ini file are copied, overwriting what the temporary folder
  // holds.
  const std::filesystem::path made = tv::test::PreparedFolder("login: one month, three accounts", MakeProgramFolder);
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile, data::kIniFileName})
    std::filesystem::copy_file(made / file, dir / file, std::filesystem::copy_options::overwrite_existing);
  // A fresh conn file names the copy's main database, so the program opens the copy rather than
  // the prepared folder.
  dbsetup::NewConnFile(dir / dbsetup::kMainDatabaseFile).Save(dir / data::ConnFile::kFileName);
}

Workstation::Workstation(const std::filesystem::path& folder, const notify::NoticeRunSetup& notices)
    : program(folder, std::make_unique<speech::RecordingVoice>()) {
  program::WorkerTimings timings;
  timings.poll = std::chrono::milliseconds(10);
  timings.blink = std::chrono::milliseconds(1);
  program.pr.SetTimings(timings);

  LoginSetup setup;
  setup.accounts.books_poll = std::chrono::milliseconds(5);
  setup.accounts.clock.tick = std::chrono::milliseconds(20);
  // Each clock refresh raises clock_ticks and shows its new value, so tests can count refreshes
  // and see whether the text changed.
  setup.accounts.clock.time_text = [this] { return "tick " + std::to_string(++clock_ticks); };
  setup.feed_poll = std::chrono::milliseconds(30);
  setup.accounts.notices = notices;
  login::Install(program, setup);
  notify::Install(program);
  dispatch::Install(program);
  cards::InstallCardViews(program);
  settings::Install(program);
  // The fades take a moment only, so that the tests need not wait half a second for each.
  program.form.FloatAnimation1.SetDuration(0.01);
  program.form.FloatAnimation2.SetDuration(0.01);
  driver.Start();
  driver.WaitIdle();  // the login panel has faded in
}

Workstation::~Workstation() { driver.Finish(); }

std::string Workstation::Run(const std::string& script) {
  return tv::test::RunDriverScript(driver, out, script);
}

std::string Workstation::LogIn(const std::string& password) {
  return Run("key Enter\ntype " + password + "\nkey Enter\nwait idle\n");
}

// The condition is checked before each 10 ms run of the driver, so a condition that already holds
// returns at once without running the loop.
bool Workstation::WaitFor(const std::function<bool()>& condition) {
  // A minute: a notice run sends a request a debtor, which under the thread checker on two busy cores takes
  // longer than ten seconds; the wait ends as soon as the condition holds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    driver.Wait(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<std::string> Workstation::Spoken() { return driver.Spoken(); }

LoginTest::LoginTest() {
  sql::UseUtf8FileNames();
  CopyProgramFolder(dir.Path());
}

// Resetting here ends the workstation while main_ and messages_ are still open; as later members
// they would otherwise be destroyed before it.
LoginTest::~LoginTest() { station.reset(); }

// The connection and the query are made on the first call for each database and reused afterwards;
// the file name also names both.
sql::Query& LoginTest::Attach(Attachment& a, const char* file) {
  if (!a.connection) {
    a.connection = std::make_unique<sql::Connection>(file);
    a.connection->Configure(dir.File(file), tv::test::EmbeddedCredentials());
    a.query = std::make_unique<sql::Query>(file, *a.connection);
  }
  return *a.query;
}

sql::Query& LoginTest::Main() { return Attach(main_, dbsetup::kMainDatabaseFile); }

sql::Query& LoginTest::Messages() { return Attach(messages_, dbsetup::kMessageDatabaseFile); }

std::vector<std::string> LoginTest::Rows(sql::Query& query, const std::string& select) {
  std::vector<std::string> out;
  for (const auto& row : query.Select({select, {}}).rows) {
    std::string line;
    // Fields are joined with '|' and a null shows as \N, so (2, 'Иванова', null) becomes
    // 2|Иванова|\N.
    for (size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "|" : "") + (row[i].IsNull() ? "\\N" : row[i].AsText());
    out.push_back(line);
  }
  return out;
}

Workstation& LoginTest::Start() {
  // The assignment destroys any earlier workstation only after the new one is built.
  station = std::make_unique<Workstation>(dir.Path());
  return *station;
}

}  // namespace tv::login::test
