// A shared installation made as the README tells the administrator: the databases put on a Firebird
// server, the program's database user made with tarvelon-db grant, two workstations' folders made with
// tarvelon-db workstation, the first with a service login of the administrator's choosing, switched off
// once its work is done. That user closes a month (the copies before it included), both workstations log
// in to the new month and take a payment, and the copies on the server are readable by its account only.
// Workstations whose settings or rights do not fit the server are told why in words.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/os/ini_file.h"
#include "platform/sql/attach_trial.h"
#include "support/firebird_server.h"
#include "support/temp_dir.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "OPER";
constexpr const char* kUserPassword = "oper's pass";
// The service login the administrator chose for the first workstation.
constexpr const char* kServicePassword = "Служебный 7!";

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

  // The program's user made as the README says, and the workstations' folders for it: the first with the
  // service login of kServicePassword, the others without one.
  void GrantAndMakeWorkstations(std::initializer_list<int> workstations) {
    ASSERT_EQ(Tool("grant " + Quote(main) + " --user oper", "adm1n-pass\n" + std::string(kUserPassword) + "\n"), 0)
        << said;
    for (int n : workstations) {
      const bool first = n == *workstations.begin();
      ASSERT_EQ(Tool("workstation " + Quote(Workstation(n).string()) + " --database " + Quote(main) + " --user " +
                         kUser + (first ? " --service" : ""),
                     std::string(kUserPassword) + "\n" + (first ? std::string(kServicePassword) + "\n" : "")),
                0)
          << said;
    }
  }

  // A workstation's conn.txt naming the database at path on the test's server.
  void PointAt(int workstation, const std::string& path) {
    const std::string host = "127.0.0.1/" + std::to_string(server->Port());
    std::ofstream(Workstation(workstation) / "conn.txt", std::ios::binary)
        << host << "\r\n" << path << "\r\n" << host << ":" << path << "\r\n0\r\n0\r\n0\r\n";
  }

  int Isql(const std::string& file, const std::string& statements) {
    return RunShell(work, "isql-fb -q -user SYSDBA -password adm1n-pass " + Quote(server->DatabaseString(file)),
                    statements, &said);
  }

  // What tarvelon-drive prints for the script on a workstation's folder; `as` runs it under another
  // account first (setpriv's options), with a temporary folder of that account's own.
  std::string Drive(int workstation, const std::string& script, const std::string& as = "",
                    const std::string& program = TARVELON_DRIVE) {
    const fs::path file = work.Path() / "script.txt";
    std::ofstream(file) << script;
    std::string out;
    const int status = RunShell(work,
                           "CUPS_SERVER=/nonexistent/tarvelon-tests/cups.sock " +
                               (as.empty() ? "" : "TMPDIR=" + Quote(OperatorsTemp().string()) + " setpriv " + as +
                                                       " -- ") +
                               Quote(program) + " --dir " + Quote(Workstation(workstation).string()) + " " +
                               Quote(file.string()),
                           "", &out);
    return status == 0 ? out : "FAILED (" + std::to_string(status) + "):\n" + out;
  }
  fs::path OperatorsTemp() const { return work.Path() / "operator-tmp"; }
  // The driver and the attach trial it starts, copied where the operator's account reaches them: the build
  // may lie below a folder only root may pass (a checkout in root's home). setpriv opens its program while it
  // still has root's rights, but a program started inside her user namespace has none over the files outside.
  fs::path DriveSheReaches() const {
    const fs::path folder = work.Path() / "program";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path drive(TARVELON_DRIVE);
    for (const fs::path& file : {drive, drive.parent_path() / sql::kAttachTrialProgram})
      fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
    return folder / drive.filename();
  }
  void GiveTheFirstWorkstationAServicePassword();

  TempDir work;
  std::unique_ptr<FirebirdServer> server;
  std::string main;
  std::string said;
};

constexpr const char* kServiceLogin = "wait idle\nkey Enter\ntype 9481\nkey Enter\nwait idle\n";
const std::string kChosenServiceLogin = "wait idle\nkey Enter\ntype " + std::string(kServicePassword) +
                                        "\nkey Enter\nwait idle\n";
constexpr const char* kWrongPassword = "1Неверно указан пароль пользователя.\n";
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
  EXPECT_EQ(os::IniFile::Load(Workstation(1) / "tarvelon.ini").Get("service.password"), kServicePassword);
  EXPECT_EQ(os::IniFile::Load(Workstation(2) / "tarvelon.ini").Get("service.password", "?"), "");
  // No password the program or its guide ever published logs in as the service account; the second
  // workstation, made without --service, has no service login at all.
  for (const char* published : {"9481", kServicePassword})
    EXPECT_EQ(Drive(2, "wait idle\nkey Enter\ntype " + std::string(published) + "\nkey Enter\nmessages\n"),
              kWrongPassword)
        << published;
  EXPECT_EQ(Drive(1, "wait idle\nkey Enter\ntype 9481\nkey Enter\nmessages\n"), kWrongPassword);

  // Both log in to the open month; one closes it.
  EXPECT_EQ(Drive(2, std::string(kOperatorLogin) + "get dk\nsql select current_user, current_role from rdb$database\n"),
            "dk=46388\nOPER\tRDB$ADMIN\n");
  EXPECT_EQ(Drive(1, kChosenServiceLogin + "get polzovatel\n"
                                            "key Down x4\nkey Enter\nkey Down x5\nkey Enter\nwait idle\nmessages\n"
                                            "wait until Memo1.LineCount=3\nsql select count(*) from period\n"),
            "polzovatel=Vned\n2\n");
  // Its work done, the service login is switched off as the README says: the value emptied.
  ASSERT_EQ(RunShell(work, "sed -i 's/^service\\.password *=.*/service.password =/' " +
                               Quote((Workstation(1) / "tarvelon.ini").string()),
                     "", &said),
            0)
      << said;
  EXPECT_EQ(Drive(1, kChosenServiceLogin + "messages\n"), kWrongPassword);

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

// What a workstation whose settings do not match the server gets: the connection panel, with the cause
// in words on its line (a login the server refuses, no database at the path, no role line in
// tarvelon.ini, the role held in one of the two databases only), the server's own text only on the
// standard error, for the administrator.
TEST_F(SharedInstallationTest, AWorkstationWithoutTheRightsIsToldWhatIsMissing) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  for (int n : {2, 3, 4}) fs::copy(Workstation(1), Workstation(n));
  std::ofstream(Workstation(2) / "tarvelon.ini") << "database.user = OPER\ndatabase.password = wrong\n"
                                                  << "database.role = RDB$ADMIN\n";
  std::ofstream(Workstation(3) / "tarvelon.ini") << "database.user = OPER\ndatabase.password = " << kUserPassword
                                                  << "\n";
  const std::string gone = (server->Dir().Path() / "absent" / "DATA.FDB").string();  // conn.txt is Windows-1251
  PointAt(4, gone);
  struct Case {
    int workstation;
    std::string reason;
    std::string server_says;  // the start of the standard error
  };
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(c.workstation);
    const std::string told = Drive(c.workstation, "wait idle\nshow Image362\nshow Image362Reason\nmessages\n");
    EXPECT_TRUE(told.ends_with("Image362.Visible=True\nImage362Reason.Text=" + c.reason + "\n")) << told;
    EXPECT_TRUE(told.starts_with(c.server_says)) << told;
  };
  for (const Case& c : {
           Case{2,
                "Сервер базы данных не принял имя пользователя или пароль: проверьте database.user и "
                "database.password в tarvelon.ini.",
                "tarvelon: the database " + main + " did not open: Your user name and password"},
           Case{3,
                "В tarvelon.ini нет строки database.role = RDB$ADMIN: без неё пользователь OPER входит без своей "
                "роли и не может читать таблицы. Допишите эту строку в tarvelon.ini.",
                "tarvelon: the database login OPER on " + main + " lacks rights"},
           Case{4,
                "По указанному пути база данных не обнаружена. На сервере 127.0.0.1/" +
                    std::to_string(server->Port()) + " нет файла " + gone + ": проверьте путь к базе.",
                "tarvelon: the database 127.0.0.1/" + std::to_string(server->Port()) + ":" + gone +
                    " did not open: I/O error"},
       })
    check(c);

  // The role taken back in the message database alone: the main one still opens with it.
  ASSERT_EQ(Isql("MES.FDB", "REVOKE RDB$ADMIN FROM OPER;\nCOMMIT;\n"), 0) << said;
  check({1,
         "Пользователю OPER не дана роль RDB$ADMIN в базе MES.FDB на сервере, а без неё программа в ней не "
         "работает. Роль даёт администратор сервера (tarvelon-db grant) в обеих базах.",
         "tarvelon: the database login OPER on " + main + " lacks rights"});

  // The tool refuses a workstation for that login before it writes anything.
  EXPECT_EQ(Tool("workstation " + Quote(Workstation(5).string()) + " --database " + Quote(main) + " --user OPER",
                 "wrong\n"),
            1);
  EXPECT_FALSE(fs::exists(Workstation(5) / "conn.txt"));
}

// An operator of the operators' group, her account apart from the administrator's (the tests run as root).
constexpr uid_t kOperator = 4242;
constexpr gid_t kOperators = 5000;
const std::string kAsOperator = "--reuid=4242 --regid=4242 --groups=5000";

void Give(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The first workstation made, "service.password = Moi-Vhod" added to its tarvelon.ini, and a temporary
// folder of the operator's own for her program.
void SharedInstallationTest::GiveTheFirstWorkstationAServicePassword() {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  ASSERT_NO_FATAL_FAILURE(Give(work.Path(), 0, 0, 0755));
  fs::create_directory(OperatorsTemp());
  ASSERT_NO_FATAL_FAILURE(Give(OperatorsTemp(), kOperator, kOperator, 0700));
  std::ofstream(Workstation(1) / "tarvelon.ini", std::ios::app) << "service.password = Moi-Vhod\n";
}

// The service login is taken only from a tarvelon.ini the workstation's account can neither write nor
// replace: not from her own folder, where she wrote it herself, nor from the operators' group's folder,
// where she could put a file of her own in its place; from that folder made sticky it is taken.
TEST_F(SharedInstallationTest, AnOperatorsAccountCannotGiveItselfTheServiceLogin) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirstWorkstationAServicePassword());
  const fs::path ini = Workstation(1) / "tarvelon.ini";
  struct Case {
    const char* layout;
    uid_t owner;
    gid_t group;
    mode_t folder_mode;
    mode_t file_mode;
    std::string told;
  };
  const std::string off = "1Служебный вход выключен: учётная запись, под которой запущена программа, может ";
  const std::string taken_only =
      ". Служебный пароль берётся только из tarvelon.ini, который она не может ни изменить, ни заменить.\n";
  for (const Case& c : {
           Case{"her own folder", kOperator, kOperator, 0700, 0600, off + "изменить файл " + ini.string() + taken_only},
           Case{"the group's folder", 0, kOperators, 02770, 0640,
                off + "заменить файл " + ini.string() + " через папку " + Workstation(1).string() + taken_only},
           Case{"the group's sticky folder", 0, kOperators, 03770, 0640, "polzovatel=Vned\n"},
       }) {
    SCOPED_TRACE(c.layout);
    for (const char* file : {"conn.txt", "tarvelon.ini"})
      ASSERT_NO_FATAL_FAILURE(Give(Workstation(1) / file, c.owner, c.group, c.file_mode));
    ASSERT_NO_FATAL_FAILURE(Give(Workstation(1), c.owner, c.group, c.folder_mode));
    // The program's own words come first; the standard error may follow (the sticky folder keeps the
    // administrator's conn.txt from being replaced at the program's end).
    const std::string told =
        Drive(1, "wait idle\nkey Enter\ntype Moi-Vhod\nkey Enter\nwait idle\nmessages\nget polzovatel\n", kAsOperator);
    EXPECT_TRUE(told.starts_with(c.told.starts_with("1") ? c.told + "polzovatel=\n" : c.told)) << told;
  }
}

// Her own folder with a tarvelon.ini of her own, the program started in a user namespace of hers
// (`unshare -r`), where her files show as root's: the service login is refused all the same, told why.
TEST_F(SharedInstallationTest, AUserNamespaceDoesNotGiveTheServiceLogin) {
  std::string out;
  if (RunShell(work, "setpriv " + kAsOperator + " -- unshare -r true", "", &out) != 0)
    GTEST_SKIP() << "an unprivileged account may not make a user namespace here: " << out;
  ASSERT_NO_FATAL_FAILURE(GiveTheFirstWorkstationAServicePassword());
  const fs::path ini = Workstation(1) / "tarvelon.ini";
  for (const char* file : {"conn.txt", "tarvelon.ini"})
    ASSERT_NO_FATAL_FAILURE(Give(Workstation(1) / file, kOperator, kOperator, 0600));
  ASSERT_NO_FATAL_FAILURE(Give(Workstation(1), kOperator, kOperator, 0700));
  const std::string told = Drive(1, "wait idle\nkey Enter\ntype Moi-Vhod\nkey Enter\nwait idle\nmessages\nget polzovatel\n",
                                 kAsOperator + " -- unshare -r", DriveSheReaches().string());
  EXPECT_TRUE(told.starts_with(
      "1Служебный вход выключен: программа запущена в отдельном пространстве пользователей (user namespace: "
      "unshare, контейнер), откуда не проверить, может ли её учётная запись изменить файл " +
      ini.string() +
      ". Служебный пароль берётся только из tarvelon.ini, который она не может ни изменить, ни заменить.\n"
      "polzovatel=\n"))
      << told;
}

// Step 4 made by an administrator outside the group of the engine's lock folder: the refusal names that
// folder and the group to join, and leaves no folder behind.
TEST_F(SharedInstallationTest, TheDatabasesMadeOutsideTheLockFoldersGroupAreToldWhichFolderRefused) {
  const fs::path lock = work.Path() / "lock";
  const fs::path home = work.Path() / "home";
  for (const fs::path& folder : {lock, home}) fs::create_directory(folder);
  ASSERT_NO_FATAL_FAILURE(Give(work.Path(), 0, 0, 0755));
  ASSERT_NO_FATAL_FAILURE(Give(lock, 0, 0, 0770));
  ASSERT_NO_FATAL_FAILURE(Give(home, kOperator, kOperator, 0700));
  for (const char* command : {"schema", "create"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(RunShell(work,
                       "FIREBIRD_LOCK=" + Quote(lock.string()) + " setpriv " + kAsOperator + " -- " +
                           Quote(TARVELON_DB) + " " + command + " " + Quote((home / "new").string()),
                       "", &said),
              1);
    EXPECT_TRUE(said.starts_with("tarvelon-db: Нет доступа к папке файлов блокировок базы данных " + lock.string() +
                                 ": учётной записи нужно войти в группу root (sudo adduser ИМЯ root, затем войти в "
                                 "систему заново) или выполнить команду через sudo.\nТекст базы данных: "))
        << said;
    EXPECT_FALSE(fs::exists(home / "new"));
  }
}

// "Пароль" repeated to `bytes` bytes of UTF-8 (a Cyrillic letter takes two), an ASCII letter making up an odd
// count.
std::string CyrillicPassword(size_t bytes) {
  const std::u8string letters = u8"Пароль";
  std::string password;
  for (size_t i = 0; password.size() + 2 <= bytes; i = (i + 2) % letters.size())
    password.append(reinterpret_cast<const char*>(letters.data()) + i, 2);
  if (password.size() < bytes) password += 'x';
  return password;
}

// A password the workstations could not give the server as typed is refused before the server changes: the
// program's user keeps the password it had, and no folder is made. The client passes at most 255 bytes: a
// password of 255 works from grant to the program's login, and one of 256 put into tarvelon.ini by hand is
// told at the start with the file and its limit.
TEST_F(SharedInstallationTest, TheToolRefusesAPasswordItCannotStoreBeforeItChangesAnything) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  const std::string to_server = "начинается с двойной кавычки или содержит и пробел, и двойную кавычку: программа "
                                "не сможет передать его серверу";
  const std::string too_long = "длиннее 255 байт (русская буква занимает два байта): программа не сможет передать "
                               "его серверу";
  const std::string to_file = "начинается или кончается пробелом либо содержит знак NUL: tarvelon.ini не сохранит "
                              "его в точности";
  struct Case {
    std::string password;
    std::string cause;
  };
  for (const Case& c : {Case{"\"Moi-Vhod", to_server}, Case{"moi \"vhod\"", to_server}, Case{" moi", to_file},
                        Case{"moi ", to_file}, Case{"moi\t", to_file}, Case{std::string(256, 'p'), too_long},
                        Case{CyrillicPassword(256), too_long}, Case{std::string(300, 'p'), too_long}}) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(Tool("grant " + Quote(main) + " --user oper", "adm1n-pass\n" + c.password + "\n"), 1);
    EXPECT_EQ(said, "tarvelon-db: Новый пароль пользователя базы данных OPER " + c.cause +
                        ". Ничего не изменено; выберите другой пароль\n");
    EXPECT_EQ(Tool("workstation " + Quote(Workstation(2).string()) + " --database " + Quote(main) + " --user OPER",
                   c.password + "\n"),
              1);
    EXPECT_NE(said.find(c.cause), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(Workstation(2)));
  }
  // A service password the file would not keep.
  EXPECT_EQ(Tool("workstation " + Quote(Workstation(2).string()) + " --database " + Quote(main) +
                     " --user OPER --service",
                 std::string(kUserPassword) + "\n Moi-Vhod\n"),
            1);
  EXPECT_NE(said.find("Служебный пароль (вход \"Vned\") " + to_file), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(Workstation(2)));
  // The server still takes the password it had.
  EXPECT_EQ(Drive(1, "sql select current_user from rdb$database\n"), "OPER\n");

  // 255 bytes, the longest the client passes, go from grant to a workstation's start.
  const std::string longest = CyrillicPassword(255);
  ASSERT_EQ(Tool("grant " + Quote(main) + " --user oper", "adm1n-pass\n" + longest + "\n"), 0) << said;
  ASSERT_EQ(Tool("workstation " + Quote(Workstation(3).string()) + " --database " + Quote(main) + " --user OPER",
                 longest + "\n"),
            0)
      << said;
  EXPECT_EQ(Drive(3, std::string(kOperatorLogin) + "get polzovatel\nsql select current_user from rdb$database\n"),
            "polzovatel=Смирнова Е.В.\nOPER\n");
  // One byte more, written into tarvelon.ini by hand: the start names the value, its file and the limit.
  const fs::path ini = Workstation(3) / "tarvelon.ini";
  os::IniFile settings = os::IniFile::Load(ini);
  settings.Set("database.password", longest + "x");
  settings.Save(ini);
  const std::string told = Drive(3, "wait idle\nshow Image362\nshow Image362Reason\n");
  EXPECT_TRUE(told.ends_with("Image362.Visible=True\nImage362Reason.Text=Значение database.password в файле " +
                             ini.string() + " " + too_long.substr(0, too_long.find(':')) +
                             ": программа не может передать его серверу. Его задаёт администратор (tarvelon-db "
                             "grant, затем tarvelon-db workstation).\n"))
      << told;
}

// Each start refusal names the file it is about: tarvelon.ini missing or unreadable (not a login the server
// refused), the message database missing or shut down beside a main database that is there; the tool
// tells a database shut down on the server as such, not as a server that does not answer.
TEST_F(SharedInstallationTest, EachRefusalNamesTheFileItIsAbout) {
  ASSERT_NO_FATAL_FAILURE(GrantAndMakeWorkstations({1}));
  for (int n : {2, 3}) fs::copy(Workstation(1), Workstation(n));
  fs::remove(Workstation(2) / "tarvelon.ini");
  fs::remove(Workstation(3) / "tarvelon.ini");
  fs::create_directory(Workstation(3) / "tarvelon.ini");
  const fs::path messages = server->Dir().Path() / "MES.FDB";
  const auto reason = [&](int workstation) {
    const std::string told = Drive(workstation, "wait idle\nshow Image362Reason\n");
    const size_t at = told.rfind("Image362Reason.Text=");
    return at == std::string::npos ? told : told.substr(at + 20);
  };
  const std::string login = ": в нём имя и пароль пользователя базы данных для сервера (database.user, "
                            "database.password). Его делает администратор (tarvelon-db workstation).\n";
  EXPECT_EQ(reason(2), "Нет файла " + (Workstation(2) / "tarvelon.ini").string() + login);
  EXPECT_EQ(reason(3), "Файл " + (Workstation(3) / "tarvelon.ini").string() + " не читается (это папка)" + login);

  fs::rename(messages, server->Dir().Path() / "MES.FDB.away");
  EXPECT_EQ(reason(1), "База сообщений MES.FDB не обнаружена. На сервере 127.0.0.1/" +
                           std::to_string(server->Port()) + " нет файла " + messages.string() +
                           ": она должна лежать рядом с DATA.FDB.\n");
  fs::rename(server->Dir().Path() / "MES.FDB.away", messages);

  const auto shut = [&](const char* file) {
    ASSERT_EQ(RunShell(work, "gfix -shut full -force 0 -user SYSDBA -password adm1n-pass " +
                                 Quote(server->DatabaseString(file)), "", &said), 0) << said;
  };
  ASSERT_NO_FATAL_FAILURE(shut("MES.FDB"));
  EXPECT_EQ(reason(1), "База MES.FDB закрыта на сервере: её восстанавливают на другом рабочем месте или закрыл "
                       "администратор. Войдите снова через минуту.\n");
  ASSERT_NO_FATAL_FAILURE(shut("DATA.FDB"));
  EXPECT_EQ(Tool("grant " + Quote(main) + " --user oper", "adm1n-pass\n" + std::string(kUserPassword) + "\n"), 1);
  EXPECT_TRUE(said.starts_with("tarvelon-db: база " + (server->Dir().Path() / "DATA.FDB").string() +
                               " закрыта на сервере 127.0.0.1/" + std::to_string(server->Port()) + " (shutdown)"))
      << said;
}

// tarvelon-db says what stops it in Russian, as the program does; the server's English follows on a line
// of its own.
TEST_F(SharedInstallationTest, TheToolSaysWhyTheServerRefusesInWords) {
  const std::string port = std::to_string(server->Port());
  const std::string gone = "127.0.0.1/" + port + ":" + (server->Dir().Path() / "нет" / "DATA.FDB").string();
  struct Case {
    std::string args;
    std::string input;
    std::string words;
  };
  for (const Case& c : {
           Case{"grant 127.0.0.1/1:/srv/DATA.FDB --user oper", "adm1n-pass\nx\n",
                "tarvelon-db: сервер базы данных 127.0.0.1/1 не отвечает: проверьте имя или адрес сервера и порт"},
           Case{"grant " + Quote(main) + " --user oper", "wrong\nx\n",
                "tarvelon-db: сервер 127.0.0.1/" + port + " не принял пользователя SYSDBA с этим паролем"},
           Case{"grant " + Quote(gone) + " --user oper", "adm1n-pass\nx\n",
                "tarvelon-db: на сервере 127.0.0.1/" + port + " нет базы данных"},
           Case{"workstation " + Quote(Workstation(1).string()) + " --database " + Quote(main) + " --user OPER",
                "x\n", "tarvelon-db: сервер 127.0.0.1/" + port + " не принял пользователя OPER с этим паролем"},
       }) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Tool(c.args, c.input), 1);
    EXPECT_EQ(said.rfind(c.words, 0), 0u) << said;
    EXPECT_NE(said.find("\nТекст сервера: "), std::string::npos) << said;
  }
  EXPECT_FALSE(fs::exists(Workstation(1)));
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
