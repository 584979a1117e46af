// A shared installation made as the README tells the administrator: the databases put on a Firebird
// server, the program's database user made with tarvelon-db grant, two workstations' folders made with
// tarvelon-db workstation. That user closes a month (the copies before it included), both workstations log
// in to the new month and take a payment, and the copies on the server are readable by its account only.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "OPER";
constexpr const char* kUserPassword = "oper's pass";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command with `input` on its standard input; its standard output, and the exit status.
int RunShell(const TempDir& dir, const std::string& command, const std::string& input, std::string* out) {
  const fs::path in = dir.Path() / "stdin.txt";
  std::ofstream(in) << input;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " <" + Quote(in.string()) + " 2>&1").c_str(), "r"),
                                             pclose);
  out->clear();
  char buf[4096];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out->append(buf, n);
  const int status = pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharedInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server's copies are written with its own umask: the README has the administrator give the
    // server's service 0077.
    const mode_t before = ::umask(077);
    server = std::make_unique<FirebirdServer>("adm1n-pass");
    ::umask(before);
    ASSERT_EQ(Tool("create " + Quote(Local().string()) + " --accounts 20 --seed 7 --today 13.12.2026", ""), 0) << said;
    for (const char* file : {"DATA.FDB", "MES.FDB"})
      fs::copy_file(Local() / file, server->Dir().Path() / file);
    main = server->DatabaseString("DATA.FDB");
  }

  fs::path Local() const { return work.Path() / "local"; }
  fs::path Workstation(int n) const { return work.Path() / ("ws" + std::to_string(n)); }

  int Tool(const std::string& args, const std::string& input) {
    return RunShell(work, Quote(TARVELON_DB) + " " + args, input, &said);
  }

  // The program's user made as the README says, and the workstations' folders for it.
  void GrantAndMakeWorkstations(std::initializer_list<int> workstations) {
    ASSERT_EQ(Tool("grant " + Quote(main) + " --user oper", "adm1n-pass\n" + std::string(kUserPassword) + "\n"), 0)
        << said;
    for (int n : workstations)
      ASSERT_EQ(Tool("workstation " + Quote(Workstation(n).string()) + " --database " + Quote(main) + " --user " +
                         kUser,
                     std::string(kUserPassword) + "\n"),
                0)
          << said;
  }

  // What tarvelon-drive prints for the script on a workstation's folder.
  std::string Drive(int workstation, const std::string& script) {
    const fs::path file = work.Path() / "script.txt";
    std::ofstream(file) << script;
    std::string out;
    const int status = RunShell(work,
                           "CUPS_SERVER=/nonexistent/tarvelon-tests/cups.sock " + Quote(TARVELON_DRIVE) + " --dir " +
                               Quote(Workstation(workstation).string()) + " " + Quote(file.string()),
                           "", &out);
    return status == 0 ? out : "FAILED (" + std::to_string(status) + "):\n" + out;
  }

  TempDir work;
  std::unique_ptr<FirebirdServer> server;
  std::string main;
  std::string said;
};

constexpr const char* kServiceLogin = "wait idle\nkey Enter\ntype 9481\nkey Enter\nwait idle\n";
constexpr const char* kOperatorLogin = "wait idle\nkey Enter\ntype 1234\nkey Enter\nwait idle\n";

// The third account's card, its payment panel, "в Сбербанк", the amount and the purpose.
std::string Payment(const std::string& purpose) {
  return "key Enter\nkey Up\nkey Enter\nkey Down x2\nkey Enter\nkey Down\nkey Enter\nkey Enter\nkey Down x2\n"
         "key Enter\nkey Enter\nkey Backspace x20\ntype 1234,5\nkey Enter\ntype " +
         purpose + "\nkey Enter\nmessages\n";
}

TEST_F(SharedInstallationTest, TheProgramsUserClosesAMonthAndBothWorkstationsWorkInTheNewOne) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1, 2}));
  for (int n : {1, 2}) {
    EXPECT_FALSE(fs::exists(Workstation(n) / "DATA.FDB"));
    EXPECT_EQ(fs::status(Workstation(n) / "tarvelon.ini").permissions() & fs::perms::others_all, fs::perms::none);
  }

  // Both log in to the open month; one closes it.
  EXPECT_EQ(Drive(2, std::string(kOperatorLogin) + "get dk\nsql select current_user, current_role from rdb$database\n"),
            "dk=46388\nOPER\tRDB$ADMIN\n");
  EXPECT_EQ(Drive(1, std::string(kServiceLogin) +
                         "key Down x4\nkey Enter\nkey Down x5\nkey Enter\nwait idle\nmessages\n"
                         "wait until Memo1.LineCount=3\nsql select count(*) from period\n"),
            "2\n");

  // Both log in to the new month (its last day 31.01.2027) and take a payment there.
  for (int n : {2, 1}) {
    SCOPED_TRACE(n);
    const std::string purpose = "за январь " + std::to_string(n);
    const std::string told = Drive(n, std::string(kOperatorLogin) + "get dk\n" + Payment(purpose));
    EXPECT_EQ(told.rfind("dk=46419\n", 0), 0u) << told;
    EXPECT_NE(told.find("Сбербанк 1234,50 " + purpose), std::string::npos) << told;
  }
  EXPECT_EQ(Drive(1, std::string(kOperatorLogin) + "sql select count(*), sum(SUMMA) from plat0127 where PS_TXT starting "
                                                   "with 'за январь'\n"),
            "2\t2469\n");

  // The copies taken before the closing are there, for the server's account alone.
  for (const char* copy : {"DATA.FDB.month.fbk", "MES.FDB.month.fbk"}) {
    SCOPED_TRACE(copy);
    const fs::path file = server->Dir().Path() / copy;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  }
}

// The administrator closes a month logged in as SYSDBA: the tables it makes are SYSDBA's, and the
// program's user reads and writes them through its role.
TEST_F(SharedInstallationTest, AMonthClosedAsTheServersAdministratorLeavesTheProgramsUserItsTables) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  fs::copy(Workstation(1), Workstation(2));
  std::ofstream(Workstation(2) / "tarvelon.ini") << "database.user = SYSDBA\ndatabase.password = adm1n-pass\n"
                                                  << "service.password = 9481\n";
  EXPECT_EQ(Drive(2, std::string(kServiceLogin) +
                         "key Down x4\nkey Enter\nkey Down x5\nkey Enter\nwait idle\nmessages\n"
                         "wait until Memo1.LineCount=3\nsql select current_user from rdb$database\n"),
            "SYSDBA\n");
  const std::string told = Drive(1, std::string(kOperatorLogin) + "messages\nget dk\n" + Payment("за январь"));
  EXPECT_EQ(told.rfind("dk=46419\n", 0), 0u) << told;
  EXPECT_NE(told.find("Сбербанк 1234,50 за январь"), std::string::npos) << told;
}

// What a workstation whose settings do not match the server gets: the connection panel for a login the
// server refuses, and the missing right named for a user that logs in without the role.
TEST_F(SharedInstallationTest, AWorkstationWithoutTheRightsIsToldWhatIsMissing) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  fs::copy(Workstation(1), Workstation(2));
  fs::copy(Workstation(1), Workstation(3));
  std::ofstream(Workstation(2) / "tarvelon.ini") << "database.user = OPER\ndatabase.password = wrong\n"
                                                  << "database.role = RDB$ADMIN\nservice.password = 9481\n";
  std::ofstream(Workstation(3) / "tarvelon.ini") << "database.user = OPER\ndatabase.password = " << kUserPassword
                                                  << "\nservice.password = 9481\n";

  // The panel's line in words; the server's own text only on the standard error, for the administrator.
  const std::string refused = Drive(2, "wait idle\nshow Image362\nshow Image362Reason\nmessages\n");
  const std::string shown = "Image362.Visible=True\nImage362Reason.Text=Сервер базы данных не принял имя пользователя "
                            "или пароль: проверьте database.user и database.password в tarvelon.ini.\n";
  EXPECT_TRUE(refused.ends_with(shown)) << refused;
  EXPECT_TRUE(refused.starts_with("tarvelon: the database " + main + " did not open: Your user name and password"))
      << refused;

  const std::string without_role = Drive(3, std::string(kOperatorLogin) + "messages\n");
  EXPECT_NE(without_role.find("пользователю базы данных не дано право читать таблицу"), std::string::npos)
      << without_role;
  EXPECT_NE(without_role.find("tarvelon-db grant"), std::string::npos) << without_role;

  // The tool refuses a workstation for that login before it writes anything.
  EXPECT_EQ(Tool("workstation " + Quote(Workstation(4).string()) + " --database " + Quote(main) + " --user OPER",
                 "wrong\n"),
            1);
  EXPECT_FALSE(fs::exists(Workstation(4) / "conn.txt"));
}

// A workstation whose user reads and writes every table but lacks the role closes a month: the copy before
// the closing is refused, and the operator reads why in words; the server's English stays on the standard
// error. Nothing is closed.
TEST_F(SharedInstallationTest, AClosingWhoseCopyIsRefusedIsToldInWords) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  fs::copy(Workstation(1), Workstation(3));
  std::ofstream(Workstation(3) / "tarvelon.ini") << "database.user = OPER\ndatabase.password = " << kUserPassword
                                                  << "\nservice.password = 9481\n";
  const std::string grants =
      "SET TERM ^;\nEXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$RELATION_NAME) FROM "
      "RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 INTO :n DO EXECUTE STATEMENT 'GRANT ALL ON \"' || n || '\" TO USER "
      "OPER'; END^\nSET TERM ;^\nCOMMIT;\n";
  for (const char* file : {"DATA.FDB", "MES.FDB"})
    ASSERT_EQ(RunShell(work, "isql-fb -q -user SYSDBA -password adm1n-pass " + Quote(server->DatabaseString(file)),
                       grants, &said),
              0)
        << said;

  const std::string told = Drive(3, std::string(kServiceLogin) +
                                        "key Down x4\nkey Enter\nkey Down x5\nkey Enter\nwait idle\nmessages\n");
  const std::string words = "1Месяц не закрыт, открытый месяц остался прежним: Копия базы " + main +
                            " не сделана: Нет прав на эту операцию в базе данных: копию базы делает только её "
                            "владелец или администратор базы (роль RDB$ADMIN). Права даёт администратор сервера "
                            "(tarvelon-db grant); выданные права действуют со следующего входа в программу.\n";
  EXPECT_TRUE(told.ends_with(words)) << told;
  EXPECT_NE(told.find("tarvelon: Месяц не закрыт, открытый месяц остался прежним: Копия базы " + main +
                      " не сделана: Unable to perform operation"),
            std::string::npos)
      << told;
  EXPECT_EQ(Drive(1, "sql select count(*) from period\n"), "1\n");
}

}  // namespace
}  // namespace tv::test
