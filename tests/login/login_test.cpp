// The login through the driver on a real database: the user found by password in any letter case, the
// user globals, the months, the message board tail and the greeting, the service password, refusals, and
// the passwords of pass kept as hashes.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sodium.h>
#include <string>

#include "data/password_hash.h"
#include "login_fixture.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "setup/program_folder.h"
#include "worker/month/month_tables.h"

namespace tv::login::test {
namespace {

using Login = LoginTest;

std::string Pas(LoginTest& t, int id) {
  return t.Rows(t.Main(), "select pas from pass where id=" + std::to_string(id)).at(0);
}

TEST_F(Login, APasswordInAnotherLetterCaseLogsTheUserIn) {
  Start();
  EXPECT_EQ(LogIn("пароль"), "");
  EXPECT_EQ(Run("get focus\nget polzovatel\nget polzovateld\nget pravapol\nget numkvit\nshow Label3\nfocused\n"
                "show pass Opacity\nshow stop\nget sprav2off\nget PlotGrid1P\nmessages\n"),
            "focus=1\npolzovatel=Иванова\npolzovateld=Кассир\npravapol=2\nnumkvit=7\nLabel3.Text=Иванова Кассир\n"
            "Edit2\npass.Opacity=0\nstop.Visible=False\nsprav2off=off\nPlotGrid1P=11\n");
  // The open month is selected.
  auto& periods = station->program.tables.PERIODMemTable;
  EXPECT_EQ(periods.RecordCount(), 1);
  EXPECT_EQ(periods.FieldByName("per").AsString(), "k0325");
}

TEST_F(Login, TheGreetingGoesToTheBoardAndTheFeedShowsIt) {
  Start();
  LogIn(kCashierPassword);
  const std::string time = station->program.form.TimeEdit1.Text();
  // An empty board: the greeting takes id 2; the feed shows it and then waits for id 3.
  EXPECT_EQ(Rows(Messages(), "select id, polz, text, tim, ls from stopi0325"),
            std::vector<std::string>{"2|Иванова|Всем привет|" + time + "|\\N"});
  EXPECT_EQ(Run("show Memo1\nget idsms\n"), "Memo1.Text=Иванова\\nВсем привет " + time + "\nidsms=3\n");
  EXPECT_TRUE(station->Spoken().empty());  // the user's own row
}

TEST_F(Login, TheMemoShowsTheLast32RowsOfTheBoard) {
  const char* insert = "insert into stopi0325 (id, polz, text, ls, summ, tim) values (?, ?, ?, ?, ?, ?)";
  for (int id = 1; id <= 40; ++id) {
    if (id == 39) {
      Messages().Execute({insert, {id, "Касса", "оплата", "10234", "150.00", Value::Null()}});
    } else {
      Messages().Execute({insert, {id, "Петров", "строка " + std::to_string(id), Value::Null(), Value::Null(), "08:00:00"}});
    }
  }
  Start();
  LogIn(kCashierPassword);
  const auto& lines = station->program.form.Memo1.Lines();
  ASSERT_EQ(lines.size(), 66u);  // rows 9 to 40, then the greeting (id 41) from the feed
  EXPECT_EQ(lines[0], "Петров");
  EXPECT_EQ(lines[1], "строка 9 08:00:00");
  EXPECT_EQ(lines[60], "Касса");
  EXPECT_EQ(lines[61], "10234 оплата 150.00");
  EXPECT_EQ(lines[64], "Иванова");
  EXPECT_EQ(Run("get idsms\n"), "idsms=42\n");
  EXPECT_EQ(Rows(Messages(), "select polz from stopi0325 where id=41"), std::vector<std::string>{"Иванова"});
}

TEST_F(Login, AWrongPasswordIsRefusedAndTheFieldKeepsIt) {
  Start();
  EXPECT_EQ(Run("key Enter\ntype пароль1\nkey Enter\nmessages\nspoken\nfocused\nshow Edit1\nshow pass Opacity\n"
                "get polzovatel\n"),
            "1Неверно указан пароль пользователя.\nНеверно указан пароль пользователя.\nEdit1\nEdit1.Text=пароль1\n"
            "pass.Opacity=1\npolzovatel=\n");
  EXPECT_TRUE(Rows(Messages(), "select id from stopi0325").empty());
  // A retry with the right password goes through.
  EXPECT_EQ(Run("key Backspace x7\ntype Clear12\nkey Enter\nwait idle\nget polzovatel\n"), "polzovatel=Петров\n");
}

TEST_F(Login, TheServicePasswordLogsInAsVnedWithoutAGreeting) {
  // A row with the same password does not win over the service account.
  Main().Execute({"insert into pass (ID, name, dolj, prava, pas, numkvit) values (?, ?, ?, ?, ?, ?)",
                  {3, "Сидоров", "Мастер", "3", "9481", "4"}});
  Start();
  LogIn("9481");
  EXPECT_EQ(Run("get polzovatel\nget polzovateld\nget pravapol\nget numkvit\nshow Label3\nget focus\nget idsms\n"),
            "polzovatel=Vned\npolzovateld=1\npravapol=1\nnumkvit=0\nLabel3.Text=Внедрение\nfocus=1\nidsms=1\n");
  EXPECT_TRUE(Rows(Messages(), "select id from stopi0325").empty());
  EXPECT_EQ(Pas(*this, 3), "9481");  // untouched: that row did not log in
}

TEST_F(Login, TheServicePasswordIsTheSettingOfTarvelonIni) {
  std::ofstream(dir.File("tarvelon.ini")) << "service.password = 5555\n";
  Start();
  EXPECT_EQ(Run("key Enter\ntype 9481\nkey Enter\nmessages\n"), "1Неверно указан пароль пользователя.\n");
  EXPECT_EQ(Run("key Backspace x4\ntype 5555\nkey Enter\nwait idle\nget polzovatel\n"), "polzovatel=Vned\n");
}

// The service account exists only through the settings: whatever keeps the setting from being read
// leaves no service login, and the password of a new folder is no password of the program's own.
TEST_F(Login, WithoutAReadableServicePasswordSettingThereIsNoServiceLogin) {
  const std::filesystem::path ini = dir.Path() / "tarvelon.ini";
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"empty value", [&] { std::ofstream(ini) << "service.password =\n"; }},
      {"key missing", [&] { std::ofstream(ini) << "database.user =\n"; }},
      {"file missing", [&] { std::filesystem::remove(ini); }},
      {"garbage", [&] { std::ofstream(ini, std::ios::binary) << std::string("\x00\xff\x01service.password", 19); }},
      {"unreadable", [&] {
         std::filesystem::remove(ini);
         std::filesystem::create_directory(ini);  // what no account can read as a file, root included
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(ini);
    c.make();
    Start();
    EXPECT_EQ(Run("key Enter\ntype 9481\nkey Enter\nmessages\nget polzovatel\n"),
              "1Неверно указан пароль пользователя.\npolzovatel=\n");
    station.reset();
  }
}

TEST_F(Login, ThePasswordLeavesTheFieldWhenTheLoginEnds) {
  Start();
  LogIn(kCashierPassword);
  EXPECT_EQ(Run("show Edit1\nget polzovatel\n"), "Edit1.Text=\npolzovatel=Иванова\n");
}

// conn.txt edited by hand: blanks or a tab after the values, or saved as UTF-8 without its mark, a Cyrillic
// folder in the path. The operator logs in, the message database is found beside the main one, and the
// program's end writes the file back as conn.txt is kept: Windows-1251, CR LF, no blanks, no mark.
TEST_F(Login, AConnTxtEditedByHandLogsIn) {
  const std::filesystem::path moved = dir.Path() / "Водоканал Заречье" / "База";
  std::filesystem::create_directories(moved);
  for (const char* file : {dbsetup::kMainDatabaseFile, dbsetup::kMessageDatabaseFile})
    std::filesystem::rename(dir.Path() / file, moved / file);
  const std::string db = (moved / dbsetup::kMainDatabaseFile).string();
  const std::filesystem::path conn = dir.Path() / "conn.txt";
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"blanks after the values, Windows-1251", text::ToCp1251(" \r\n" + db + " \r\n" + db + "  \r\n")},
           Case{"a tab after the path", text::ToCp1251("\r\n" + db + "\t\r\n" + db + "\t\r\n")},
           Case{"UTF-8 without a mark", "\r\n" + db + "\r\n" + db + "\r\n"},
       }) {
    SCOPED_TRACE(c.name);
    std::ofstream(conn, std::ios::binary | std::ios::trunc) << c.bytes;
    Start();
    EXPECT_EQ(LogIn(kCashierPassword), "");
    EXPECT_EQ(Run("get polzovatel\nshow Image362\nsqlmes select count(*) from rdb$database\n"),
              "polzovatel=Иванова\nImage362.Visible=False\n1\n");
    EXPECT_EQ(station->program.db.SMSCON.Database(), (moved / dbsetup::kMessageDatabaseFile).string());
    station.reset();
    std::ifstream in(conn, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written.starts_with(text::ToCp1251("\r\n" + db + "\r\n" + db + "\r\n"))) << written;
  }
}

TEST_F(Login, WithoutTheServerTheLoginSaysSoAndCanBeTriedAgain) {
  Start();
  const auto data = dir.Path() / dbsetup::kMainDatabaseFile;
  std::filesystem::rename(data, dir.Path() / "away.fdb");
  EXPECT_EQ(Run("key Enter\ntype пароль\nkey Enter\nmessages\nspoken\nfocused\nshow pass Opacity\n"),
            "1Нет соединения с сервером! Esc выход.\nНет соединения с сервером!\nEdit1\npass.Opacity=1\n");
  std::filesystem::rename(dir.Path() / "away.fdb", data);
  EXPECT_EQ(Run("key Enter\nwait idle\nget polzovatel\n"), "polzovatel=Иванова\n");
  EXPECT_EQ(Run("key Esc\n"), "");  // Esc from the main menu still closes
}

TEST_F(Login, AClearPasswordIsAcceptedOnceAndStoredAsItsHash) {
  const std::string cashier_hash = Pas(*this, 1);
  EXPECT_EQ(Pas(*this, 2), "Clear12");
  Start();
  LogIn("CLEAR12");
  EXPECT_EQ(Run("get polzovatel\n"), "polzovatel=Петров\n");
  const std::string stored = Pas(*this, 2);
  EXPECT_TRUE(data::IsPasswordHash(stored)) << stored;
  EXPECT_TRUE(data::PasswordMatches("clear12", stored));
  EXPECT_EQ(Pas(*this, 1), cashier_hash);  // the other users' rows are left alone
  // The next run of the program logs in with the hash.
  station.reset();
  Start();
  LogIn("Clear12");
  EXPECT_EQ(Run("get polzovatel\n"), "polzovatel=Петров\n");
  EXPECT_EQ(Pas(*this, 2), stored);
}

TEST_F(Login, AUserAddedInTheUsersListLogsInWithThePasswordGiven) {
  Start();
  LogIn(kEngineerPassword);
  // Settings menu, users list, "ДОБАВИТЬ"; name, position, rights and the password.
  EXPECT_EQ(Run("key Down x4\nkey Enter\nkey Down\nkey Enter\nkey Right\nkey Enter\nshow Edit104\n"
                "type Кузнецова\nkey Enter\ntype Контролер\nkey Enter\ntype 3\nkey Enter\ntype Вода2025\nkey Enter\n"
                "show Image327\nmessages\n"),
            "Edit104.Text=3\nImage327.Visible=False\n");
  EXPECT_EQ(Rows(Main(), "select ID, name, dolj, prava, numkvit from pass where ID = 3"),
            std::vector<std::string>{"3|Кузнецова|Контролер|3|0"});
  EXPECT_TRUE(data::PasswordMatches("вода2025", Pas(*this, 3)));
  // The next run of the program: she logs in with the password given, in any letter case.
  station.reset();
  Start();
  EXPECT_EQ(LogIn("ВОДА2025"), "");
  EXPECT_EQ(Run("get polzovatel\nget polzovateld\nget pravapol\nget numkvit\n"),
            "polzovatel=Кузнецова\npolzovateld=Контролер\npravapol=3\nnumkvit=0\n");
}

TEST_F(Login, AHashOfOtherCostSettingsIsRewrittenWithOurs) {
  char older[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(older, "пароль", std::string("пароль").size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  Main().Execute({"update pass set pas=? where id=1", {std::string(older)}});
  Start();
  LogIn("Пароль");
  EXPECT_EQ(Run("get polzovatel\n"), "polzovatel=Иванова\n");
  const std::string stored = Pas(*this, 1);
  EXPECT_FALSE(data::NeedsRehash(stored));
  EXPECT_TRUE(data::PasswordMatches("ПАРОЛЬ", stored));
}

TEST_F(Login, AReceiptCounterThatIsNoWholeNumberStopsTheLoginBeforeTheScreenChanges) {
  Main().Execute({"update pass set numkvit=? where id=1", {"7a"}});
  Start();
  EXPECT_EQ(Run("key Enter\ntype пароль\nkey Enter\nmessages\nfocused\nshow pass Opacity\nshow stop\nget polzovatel\n"),
            "1Счётчик квитанций пользователя Иванова \"7a\" не целое число.\nEdit1\npass.Opacity=1\nstop.Visible=False\n"
            "polzovatel=\n");
  EXPECT_EQ(Pas(*this, 1).substr(0, 10), "$argon2id$");
}

TEST_F(Login, TheNewestMonthIsTheLastPeriodByIdAsANumber) {
  // Period 10 (April) is the newest, though "10" sorts before "9" as text; its month has no account yet.
  auto run_main = [this](const sql::Statement& s) { Main().Execute(s); };
  auto run_messages = [this](const sql::Statement& s) { Messages().Execute(s); };
  worker::CreateMonthTables(data::PeriodCode::Require("k0425"), 10, worker::DogWidth::MonthClosing, run_main,
                            run_messages);
  Main().Execute({"insert into period (ID, per) values (?, ?)", {9, "k0125"}});
  Start();
  LogIn(kCashierPassword);
  auto& periods = station->program.tables.PERIODMemTable;
  EXPECT_EQ(periods.RecordCount(), 3);
  EXPECT_EQ(periods.FieldByName("per").AsString(), "k0425");
  EXPECT_EQ(Rows(Messages(), "select id, text from stopi0425"), std::vector<std::string>{"2|Всем привет"});
  // The month without accounts got the test account, once, in that month only.
  EXPECT_EQ(Rows(Main(), "select ID, KOD, NAME, ADR, DOM, K_CHEL, SUMMA_OP, SALDO, GRAF, KVI, DATA_N from kart0425"),
            std::vector<std::string>{"1000000001|1000000001|Тестовый адрес|Неизвестно|0|0|0|0|0,0,0,0,0,0,0,0,0,0,0,0,|0|" +
                                     os::FormatDateTime("01.mm.yyyy", os::Today())});
  EXPECT_EQ(station->program.tables.KartMemTable.RecordCount(), 1);
  EXPECT_EQ(station->program.tables.kartdMemTable.RecordCount(), 1);
  EXPECT_EQ(Rows(Main(), "select count(*) from kart0325"), std::vector<std::string>{"3"});
  EXPECT_EQ(Run("get dd\n"), "dd=30\n");
}

}  // namespace
}  // namespace tv::login::test
