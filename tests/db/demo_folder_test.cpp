// A program folder made by "tarvelon-db create DIR --accounts 40 --seed 5": the databases open through
// conn.txt, the rows match the flag and hang together as the program reads them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "data/conn_file.h"
#include "data/connections.h"
#include "data/db_settings.h"
#include "data/password_hash.h"
#include "platform/os/ini_file.h"
#include "platform/sql/query.h"
#include "platform/text/text.h"
#include "read_file.h"
#include "setup/program_folder.h"
#include "setup/tool_cli.h"
#include "support/temp_dir.h"

namespace tv::dbsetup {
namespace {

// The tool runs once for the whole suite. Each test then opens its own connections to the
// resulting folder in SetUp and closes them in TearDown.
class DemoFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made here and deleted in TearDownTestSuite, so the folder outlives each test and is removed
    // after the last one.
    dir_ = new test::TempDir();
    std::ostringstream out, err;
    // The exit code and the combined output are only stored here; SetUp asserts on them, so each
    // test fails with the tool's output if creation went wrong.
    exit_code_ = RunTool({"create", Folder().string(), "--accounts", "40", "--seed", "5"}, out, err);
    output_ = out.str() + err.str();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // The tool builds the program folder as a subfolder of the temporary one.
  static std::filesystem::path Folder() { return dir_->Path() / "demo"; }

  void SetUp() override {
    // A failed create stops every test at this point, with the tool's stdout and stderr as the
    // message.
    ASSERT_EQ(exit_code_, kExitOk) << output_;
    // The program's way in: line 2 of conn.txt, the message database beside it.
    const data::ConnFile conn = data::ConnFile::Load(Folder() / data::ConnFile::kFileName);
    connections.Configure(conn.Database(), conn.MessageDatabase(), data::LoadCredentials(Folder()));
    // The period table holds the open month's code. Its text after the first character is the
    // suffix of every month table: a code such as k0325 gives 0325 and the table kart0325.
    month = Select("select per from period").rows.at(0).at(0).Text();
    suffix = month.substr(1);
  }
  // Closes the connections SetUp opened, so the next test starts with fresh ones.
  void TearDown() override { connections.CloseAll(); }

  // Reads go to the main database through PassTable; the message database's tables need
  // connections.smstab instead.
  ResultSet Select(const std::string& sql) { return connections.PassTable.Select({sql, {}}); }
  long long Count(const std::string& sql) { return Select(sql).rows.at(0).at(0).Integer(); }
  // Adds the month suffix: with suffix 0325, T("kart") gives kart0325.
  std::string T(const std::string& base) { return base + suffix; }

  static test::TempDir* dir_;
  static int exit_code_;
  static std::string output_;
  data::Connections connections;
  std::string month, suffix;
};

test::TempDir* DemoFolderTest::dir_ = nullptr;
int DemoFolderTest::exit_code_ = -1;
std::string DemoFolderTest::output_;

TEST_F(DemoFolderTest, ConnFileAndSettings) {
  const std::string path = (Folder() / "DATA.FDB").string();
  // conn.txt starts with an empty line, holds the path of DATA.FDB in the folder on its second and
  // third lines, then three lines of 0, each ended by CRLF.
  EXPECT_EQ(ReadFile(Folder() / "conn.txt"), "\r\n" + path + "\r\n" + path + "\r\n0\r\n0\r\n0\r\n");
  const os::IniFile ini = os::IniFile::Load(Folder() / data::kIniFileName);
  EXPECT_TRUE(ini.Has(data::kDbUserKey));
  // The user and password keys exist but are empty. Reading them with a "?" default means a
  // missing key cannot pass as empty.
  EXPECT_EQ(ini.Get(data::kDbUserKey, "?"), "");
  EXPECT_EQ(ini.Get(data::kDbPasswordKey, "?"), "");
  EXPECT_EQ(ini.Get(data::kServicePasswordKey), "9481");
  // It holds passwords: readable by its owner only.
  EXPECT_EQ(std::filesystem::status(Folder() / data::kIniFileName).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(DemoFolderTest, OneOpenMonthOfTodayWithItsTables) {
  // Exactly one period row, with id 1: a new folder has only its current month open.
  ASSERT_EQ(Count("select count(*) from period"), 1);
  EXPECT_EQ(Count("select id from period"), 1);
  // The code has the same five-character form as k0325.
  EXPECT_EQ(month.size(), 5u);
  // The message board table lives in the message database, so it is read through smstab; it starts
  // empty.
  EXPECT_EQ(connections.smstab.Select({"select count(*) from stopi" + suffix, {}}).rows[0][0].Integer(), 0);
  EXPECT_EQ(Count("select count(*) from tarif" + suffix), 4);
  EXPECT_GT(Count("select count(*) from udob" + suffix), 0);
}

TEST_F(DemoFolderTest, AccountCountMatchesTheFlagAndEveryRowBelongsToAnAccount) {
  EXPECT_EQ(Count("select count(*) from " + T("kart")), 40);
  // 40 rows and 40 distinct ids: one card for each account the --accounts flag asked for, with no
  // duplicates.
  EXPECT_EQ(Count("select count(distinct id) from " + T("kart")), 40);
  // No row of a dependent month table may carry an id that kart lacks. Each table must also have
  // rows, so an empty table cannot pass the orphan check by default.
  for (const char* table : {"kart_u", "counts", "nach", "saldo", "plat"}) {
    EXPECT_EQ(Count("select count(*) from " + T(table) + " r where not exists (select 1 from " + T("kart") +
                    " k where k.id = r.id)"),
              0)
        << table;
    EXPECT_GT(Count("select count(*) from " + T(table)), 0) << table;
  }
  // NEW_TABLE carries no month suffix but is still keyed by kart's id.
  EXPECT_EQ(
      Count("select count(*) from NEW_TABLE r where not exists (select 1 from " + T("kart") + " k where k.id = r.id)"),
      0);
  // Identity rows are keyed by the visible account number.
  EXPECT_EQ(
      Count("select count(*) from fias f where not exists (select 1 from " + T("kart") + " k where k.kod = f.id)"), 0);
  // At least one card of each of the two uf values.
  EXPECT_GT(Count("select count(*) from " + T("kart") + " where uf = 'Физ. Лицо'"), 0);
  EXPECT_GT(Count("select count(*) from " + T("kart") + " where uf = 'Юр. Лицо'"), 0);
}

TEST_F(DemoFolderTest, ServiceTokensFollowTheServiceRows) {
  // Rebuilds each account's udob from its kart_u rows: a t…r token from pr_nach and a u…d token
  // from kod_ud, each added only once.
  std::map<std::string, std::string> built;
  for (const auto& row : Select("select id, pr_nach, kod_ud from " + T("kart_u")).rows) {
    std::string& t = built[row[0].Text()];
    for (const std::string& token : {"t" + row[1].Text() + "r", "u" + row[2].Text() + "d"})
      if (t.find(token) == std::string::npos) t += token;
  }
  for (const auto& row : Select("select id, udob from " + T("kart")).rows) {
    // The token string must fit kart's 50-character udob column.
    EXPECT_LE(text::Length(row[1].AsText()), 50u);
    // A mismatch prints the account id.
    EXPECT_EQ(row[1].AsText(), built[row[0].Text()]) << row[0].Text();
  }
}

TEST_F(DemoFolderTest, BalancesChargesAndPaymentsAddUp) {
  // Every service's charge kind has an opening balance row and a charge row.
  EXPECT_EQ(Count("select count(*) from " + T("kart_u") + " u where not exists (select 1 from " + T("saldo") +
                  " s where s.id = u.id and s.pr_nach = u.pr_nach)"),
            0);
  // Same check for charges: each (account, charge kind) pair in kart_u has at least one nach row.
  EXPECT_EQ(Count("select count(*) from " + T("kart_u") + " u where not exists (select 1 from " + T("nach") +
                  " n where n.id = u.id and n.pr_nach = u.pr_nach)"),
            0);
  // The account's balance is its opening balances plus its charges minus its payments.
  const ResultSet rs = Select(
      "select k.id, k.saldo, "
      "(select coalesce(sum(summa), 0) from " +
      T("saldo") +
      " s where s.id = k.id) + "
      "(select coalesce(sum(summa), 0) from " +
      T("nach") +
      " n where n.id = k.id) - "
      "(select coalesce(sum(summa), 0) from " +
      T("plat") + " p where p.id = k.id) from " + T("kart") + " k");
  // For each account, saldo must equal opening balances plus charges minus payments, within 0.001.
  // For example, 100 opening, 50 charged and 30 paid give 120.
  for (const auto& row : rs.rows) EXPECT_NEAR(row[1].Float(), row[2].Float(), 0.001) << row[0].Text();
  // A mark stays only on a debt of 500 or more (the charge computation clears it below).
  EXPECT_EQ(Count("select count(*) from " + T("kart") + " where sood <> '' and saldo < 500"), 0);
  // sood may only be empty or one of four fixed marks.
  EXPECT_EQ(Count("select count(*) from " + T("kart") +
                  " where sood not in ('', 'Договор.', 'Извещение.', 'В суде.', 'ФССП.')"),
            0);
  // Twelve monthly values, each followed by a comma.
  for (const auto& row : Select("select graf from " + T("kart")).rows) {
    // Text() is read, so a NULL graf would show up here as a failed count.
    const std::string g = row[0].Text();
    EXPECT_EQ(std::count(g.begin(), g.end(), ','), 12) << g;
    EXPECT_EQ(g.back(), ',');
  }
}

TEST_F(DemoFolderTest, MetersServeTheirServices) {
  // A service's meter link names a meter of the same account.
  EXPECT_EQ(Count("select count(*) from " + T("kart_u") + " u where u.prib <> '' and not exists (select 1 from " +
                  T("counts") + " c where c.id = u.id and c.pr_nach = u.prib)"),
            0);
  // Readings are stored as text, so they are cast to compare as numbers: no meter's current
  // reading may be below its previous one.
  EXPECT_EQ(Count("select count(*) from " + T("counts") +
                  " where cast(vm_pokk as double precision) < "
                  "cast(vm_pokn as double precision)"),
            0);
  // The distinct count equals the row count, so ind_cou is unique across the month's meters.
  EXPECT_EQ(Count("select count(distinct ind_cou) from " + T("counts")), Count("select count(*) from " + T("counts")));
  // The valid-meter mark only on accounts that have meters.
  EXPECT_EQ(Count("select count(*) from " + T("kart") + " k where k.vm_pri = 'д' and not exists (select 1 from " +
                  T("counts") + " c where c.id = k.id)"),
            0);
}

TEST_F(DemoFolderTest, ReferenceBooksRequisitesAndOperator) {
  std::set<std::string> kinds;
  // Collects every korr code. Kind e is the only one whose kvit is checked, and it must be "*".
  for (const auto& row : Select("select kod, kvit from korr").rows) {
    kinds.insert(row[0].Text());
    if (row[0].Text() == "e") {
      EXPECT_EQ(row[1].Text(), "*");
    }
  }
  // All nine payment kind codes must be present.
  for (const char* k : {"б", "и", "к", "п", "ф", "e", "о", "в", "ю"}) EXPECT_TRUE(kinds.count(k)) << k;
  std::set<std::string> charge_kinds;
  for (const auto& row : Select("select name, ei from vid_nachis").rows) charge_kinds.insert(row[0].Text());
  // The demo's vid_nachis holds exactly these two charge kinds and no others.
  EXPECT_EQ(charge_kinds, (std::set<std::string>{"Холодное водоснабжение", "Водоотведение"}));
  // Each of these reference books must have at least one row.
  for (const char* book : {"np", "ulic", "raion", "route", "kont", "pribuch", "model_pribor", "mesto", "graf"})
    EXPECT_GT(Count(std::string("select count(*) from ") + book), 0) << book;
  // Streets belong to settlements; payments name known kinds.
  EXPECT_EQ(Count("select count(*) from ulic u where not exists (select 1 from np n where n.id = u.punkt)"), 0);
  // Every payment's pr_sub must be a code present in korr.
  EXPECT_EQ(
      Count("select count(*) from " + T("plat") + " p where not exists (select 1 from korr k where k.kod = p.pr_sub)"),
      0);

  // last holds exactly one row, with a non-empty pred and aktnum starting at 1.
  const ResultSet last = Select("select pred, inn, aktnum, dolgsms from last");
  ASSERT_EQ(last.rows.size(), 1u);
  EXPECT_FALSE(last.rows[0][0].Text().empty());
  EXPECT_EQ(last.rows[0][2].Text(), "1");
  const ResultSet sms = Select("select log, pas, st from sms");
  ASSERT_EQ(sms.rows.size(), 1u);
  EXPECT_EQ(sms.rows[0][0].AsText(), "");
  EXPECT_EQ(sms.rows[0][2].Text(), "0000");

  // A single operator with prava 1, whose stored pas accepts the demo password and rejects
  // another.
  const ResultSet pass = Select("select name, dolj, prava, pas, numkvit from pass");
  ASSERT_EQ(pass.rows.size(), 1u);
  EXPECT_EQ(pass.rows[0][2].Text(), "1");
  EXPECT_TRUE(data::PasswordMatches("1234", pass.rows[0][3].Text()));
  EXPECT_FALSE(data::PasswordMatches("4321", pass.rows[0][3].Text()));
  // The stored value is an argon2id hash string, not the password itself.
  EXPECT_EQ(pass.rows[0][3].Text().rfind("$argon2id$", 0), 0u);
  // The receipt counter stands at the last receipt number the operator has given.
  const std::string receipts = pass.rows[0][4].Text();
  // Only payments whose id_plat is 8 characters long count as receipts the operator has given.
  EXPECT_EQ(std::to_string(Count("select count(*) from " + T("plat") + " where char_length(id_plat) = 8")), receipts);
}

TEST_F(DemoFolderTest, ASecondCreateIsRefusedAndTouchesNothing) {
  // The connections SetUp opened are closed before the files are read and the tool runs again.
  connections.CloseAll();
  std::map<std::string, std::string> before;
  // Takes every file's contents by name before the second run.
  for (const auto& e : std::filesystem::directory_iterator(Folder()))
    before[e.path().filename().string()] = ReadFile(e.path());
  std::ostringstream out, err;
  // A second create into the existing folder fails, and its error must contain the phrase the tool
  // uses for a folder that already exists.
  EXPECT_EQ(RunTool({"create", Folder().string(), "--accounts", "3"}, out, err), kExitFailure);
  EXPECT_NE(err.str().find("уже есть"), std::string::npos) << err.str();
  // The schema command on the same folder fails too. out and err are reused, so they still hold
  // the earlier text.
  EXPECT_EQ(RunTool({"schema", Folder().string()}, out, err), kExitFailure);
  std::map<std::string, std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(Folder()))
    after[e.path().filename().string()] = ReadFile(e.path());
  // The same file names with identical bytes: neither refused run changed anything.
  EXPECT_TRUE(before == after);
}

}  // namespace
}  // namespace tv::dbsetup
