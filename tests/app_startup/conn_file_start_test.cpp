// conn.txt as form creation reads it and form closing writes it back: short files completed, the open-tasks
// count, line ends and byte-order marks, and the files that lead to the connection panel.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "data/conn_file.h"
#include "program/connection_reason.h"
#include "platform/text/text.h"
#include "startup_fixture.h"

namespace tv::app::test {
using namespace tv::program;
namespace {

class ConnFileStartTest : public StartupTest {};

struct ReadCase {
  const char* name;
  std::vector<std::string> lines;  // lines 3 onwards, after the three connection lines
  const char* line_end;
  bool final_line_end;
  bool utf8_bom;                           // UTF-8 with its mark, else Windows-1251
  const char* lab_zad;                     // shown at start
  std::vector<std::string> written_tail;  // lines 3 onwards of the file written at closing
};

TEST_F(ConnFileStartTest, ShortAndFullFilesConnectAndCloseWithSixLines) {
  const std::string db = MakeBothDatabases();
  for (const ReadCase& c : {
           ReadCase{"three lines", {}, "\r\n", true, false, "0", {"0", "0", "0"}},
           ReadCase{"four lines", {"15"}, "\r\n", true, false, "0", {"15", "0", "0"}},
           ReadCase{"five lines", {"15", "40"}, "\r\n", true, false, "0", {"15", "40", "0"}},
           ReadCase{"six lines", {"15", "40", "7"}, "\r\n", true, false, "7", {"15", "40", "7"}},
           ReadCase{"seven lines", {"15", "40", "7", "лишняя"}, "\r\n", true, false, "7", {"15", "40", "7", "лишняя"}},
           ReadCase{"line feeds only", {"15", "40", "3"}, "\n", true, false, "3", {"15", "40", "3"}},
           ReadCase{"UTF-8 mark", {"15", "40", "9"}, "\r\n", true, true, "9", {"15", "40", "9"}},
           ReadCase{"no final line end", {"15", "40", "5"}, "\r\n", false, false, "5", {"15", "40", "5"}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"сервер", db, db};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += c.line_end;
      text += lines[i];
    }
    if (c.final_line_end) text += c.line_end;
    const std::string bytes = c.utf8_bom ? "\xEF\xBB\xBF" + text : text::ToCp1251(text);
    WriteConn(bytes);

    Start();
    EXPECT_EQ(Run("show Image362\nshow LabZad\nfocused\n"),
              "Image362.Visible=False\nLabZad.Text=" + std::string(c.lab_zad) + "\nEdit23\n");
    EXPECT_EQ(program->db.DataConnection.Database(), db);
    driver->Finish();

    std::vector<std::string> written = {"сервер", db, db};
    written.insert(written.end(), c.written_tail.begin(), c.written_tail.end());
    std::string expected;
    for (const auto& line : written) expected += text::ToCp1251(line) + "\r\n";
    EXPECT_EQ(ReadBytes(ConnTxt()), expected) << "Windows-1251, CR LF, no mark";
    driver.reset();
    program.reset();
  }
}

TEST_F(ConnFileStartTest, ClosingWritesTheCountShownAtThatMoment) {
  const std::string db = MakeBothDatabases();
  WriteConn(CrLfLines({"localhost", db, db, "1", "2", "3"}));
  Start();
  program->form.LabZad.SetText("12");
  EXPECT_EQ(Run("show Edit23 Visible\n"), "Edit23.Visible=True\n");
  driver->Finish();
  EXPECT_EQ(ReadBytes(ConnTxt()), CrLfLines({"localhost", db, db, "1", "2", "12"}));
}

TEST_F(ConnFileStartTest, TheMessageDatabaseIsLine2WithItsFileNameReplaced) {
  const std::string db = MakeBothDatabases();
  WriteConn(CrLfLines({"localhost", db, db}));
  Start();
  EXPECT_EQ(program->db.SMSCON.Database(), (dir.Path() / "MES.FDB").string());
  for (sql::Connection* c : {&program->db.DataConnection2, &program->db.DataConnection3}) {
    EXPECT_EQ(c->Database(), db) << c->Name();
  }
  // The test connection is closed again, and so is the message database.
  EXPECT_FALSE(program->db.DataConnection.Connected());
  EXPECT_FALSE(program->db.SMSCON.Connected());
}

TEST_F(ConnFileStartTest, ACyrillicPathInWindows1251Opens) {
  const std::string db = MakeDatabase("Водоканал/База/DATA.FDB");
  MakeDatabase("Водоканал/База/MES.FDB");
  WriteConn(text::ToCp1251(CrLfLines({"localhost", db, db, "0", "0", "4"})));
  Start();
  EXPECT_EQ(Run("show Image362\nshow LabZad\nsqlmes select count(*) from rdb$database\n"),
            "Image362.Visible=False\nLabZad.Text=4\n1\n");
}

struct PanelCase {
  const char* name;
  std::string bytes;  // "-": no file at all
  bool fields_from_file;
  std::string reason;  // the panel's line
};

constexpr const char* kTypeThem = " Укажите сервер и путь к базе данных.";

// Nothing is posted or spoken at start: the panel itself says why it came up, above its fields.
TEST_F(ConnFileStartTest, WithoutAUsableFileTheConnectionPanelSaysWhyInItsLine) {
  MakeBothDatabases();
  const std::string missing = (dir.Path() / "нет" / "DATA.FDB").string();
  const std::string unreachable = text::ToCp1251(CrLfLines({"srv", "C:\\DATA.FDB", missing}));
  const std::string no_line_2 =
      "В файле conn.txt нет третьей строки, полного пути к базе (сервер:путь)." + std::string(kTypeThem);
  const std::string not_there = "По указанному пути база данных не обнаружена. Проверьте путь к базе.";
  for (const PanelCase& c : {
           PanelCase{"no file", "-", false, "Нет файла conn.txt." + std::string(kTypeThem)},
           PanelCase{"empty file", "", false, no_line_2},
           PanelCase{"two lines", "srv\r\nC:\\DATA.FDB\r\n", false, no_line_2},
           PanelCase{"server and path twice, as host:path", "srv:C:\\DATA.FDB\r\nsrv:C:\\DATA.FDB\r\n", false,
                     no_line_2},
           PanelCase{"database not there", unreachable, true,
                     not_there + " Третья строка conn.txt не совпадает с первыми двумя (сервер:путь)."},
       }) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(ConnTxt());
    if (c.bytes != "-") WriteConn(c.bytes);
    Start();
    const std::string fields = c.fields_from_file
                                   ? "Edit128.Text=srv\nEdit127.Text=C:\\DATA.FDB\nEdit126.Text=" + missing + "\n"
                                   : "Edit128.Text=\nEdit127.Text=\nEdit126.Text=\n";
    EXPECT_EQ(Run("show Image362\nfocused\nshow Edit128\nshow Edit127\nshow Edit126\nshow Image362Reason\nmessages\n"
                  "spoken\nshow Imes2\nshow LabZad\n"),
              "Image362.Visible=True\nEdit128\n" + fields + "Image362Reason.Text=" + c.reason +
                  "\nImes2.Visible=False\nLabZad.Text=0\n");
    EXPECT_EQ(program->form.Edit128.SelLength(), static_cast<int>(text::Length(program->form.Edit128.Text())));
    driver->Finish();
    if (c.bytes == "-") {
      EXPECT_FALSE(std::filesystem::exists(ConnTxt())) << "nothing to keep before any connection";
    } else if (!c.fields_from_file) {
      EXPECT_EQ(ReadBytes(ConnTxt()), c.bytes) << "a file without a database line is left alone";
    } else {
      EXPECT_EQ(ReadBytes(ConnTxt()), unreachable + "0\r\n0\r\n0\r\n");
    }
    driver.reset();
    program.reset();
  }
}

// A conn.txt that is there but cannot be read is not taken for a first start: the connection panel comes
// up and its line says why the file was not read, naming it with its folder (a folder in its place;
// without root's rights, a file nobody may read too).
TEST_F(ConnFileStartTest, AFileThatCannotBeReadIsToldWithItsReason) {
  MakeBothDatabases();
  struct Unreadable {
    const char* name;
    void (*make)(const std::filesystem::path&);
    std::string reason;
  };
  const std::string unreadable = "Файл " + ConnTxt().string() + " не читается: нет прав на его чтение." + kTypeThem;
  std::vector<Unreadable> cases = {{"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
                                    "На месте файла " + ConnTxt().string() + " папка." + kTypeThem}};
  if (geteuid() != 0) {
    cases.push_back({"no read permission", [](const std::filesystem::path& f) {
                       std::ofstream(f) << "srv\r\n";
                       std::filesystem::permissions(f, std::filesystem::perms::none);
                     },
                     unreadable});
  } else {
    // Root reads every file: the words are checked as the start gives them.
    EXPECT_EQ(UnreadableConnFileReason(data::ConnFileError("", EACCES), ConnTxt()), unreadable);
  }
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(ConnTxt());
    c.make(ConnTxt());
    Start();
    EXPECT_EQ(Run("show Image362\nfocused\nshow Image362Reason\nmessages\n"),
              "Image362.Visible=True\nEdit128\nImage362Reason.Text=" + c.reason + "\n");
    driver->Finish();
    driver.reset();
    program.reset();
    std::filesystem::permissions(ConnTxt(), std::filesystem::perms::owner_all);
  }
}

// A server port where nothing listens (taken from the system and held, so no other test's server gets it):
// the line names the server and what to check.
TEST_F(ConnFileStartTest, AServerThatDoesNotAnswerIsToldInThePanelsLine) {
  const int held = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(held, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  socklen_t length = sizeof at;
  ASSERT_EQ(getsockname(held, reinterpret_cast<sockaddr*>(&at), &length), 0);
  const std::string server = "127.0.0.1/" + std::to_string(ntohs(at.sin_port));
  WriteConn(CrLfLines({server, "/srv/DATA.FDB", server + ":/srv/DATA.FDB"}));
  Start();
  EXPECT_EQ(Run("show Image362\nshow Image362Reason\nmessages\nspoken\n"),
            "Image362.Visible=True\nImage362Reason.Text=Нет соединения с сервером! Сервер базы данных " + server +
                " не отвечает: проверьте имя сервера и порт и что сервер запущен.\n");
  close(held);
}

// The message database missing beside the main one is named as the file not found, at the start and when
// the panel's try meets it; conn.txt names the main one only, so it is not asked to be mended.
TEST_F(ConnFileStartTest, AMissingMessageDatabaseIsNamedAsTheFileNotFound) {
  const std::string db = MakeDatabase("alone/DATA.FDB");
  WriteConn(CrLfLines({"", db, db}));
  Start();
  const std::string reason = "База сообщений MES.FDB не обнаружена. Нет файла " +
                             (dir.Path() / "alone" / "MES.FDB").string() + ": она должна лежать рядом с DATA.FDB.";
  EXPECT_EQ(Run("show Image362\nshow Image362Reason\nkey Down\nkey Enter\nwait idle\nshow Image362Reason\nmessages\n"),
            "Image362.Visible=True\nImage362Reason.Text=" + reason + "\nImage362Reason.Text=" + reason +
                "\n1База сообщений MES.FDB не обнаружена.\n");
}

// A start removes what a program killed while it wrote conn.txt left: a temporary file of conn.txt's that
// no writer holds. Another program's file in the middle of its write, and files of other names, stay.
TEST_F(ConnFileStartTest, ALeftoverOfAWriteCutOffIsRemovedAtTheNextStart) {
  const std::string db = MakeBothDatabases();
  WriteConn(CrLfLines({"", db, db}));
  const std::filesystem::path leftover = dir.Path() / "conn.txt.tmp0a1b2c3d4e5f";
  const std::filesystem::path being_written = dir.Path() / "conn.txt.tmpzz9yy8xx7ww6";
  const std::filesystem::path others[] = {dir.Path() / "conn.txt.tmp", dir.Path() / "conn.txt.tmpNOTOURS0000",
                                          dir.Path() / "DATA.FDB.tmp0a1b2c3d4e5f", dir.Path() / "conn.txt.bak"};
  for (const auto& file : others) WriteBytes(file, "keep");
  WriteBytes(leftover, "s\r\n");
  WriteBytes(being_written, "s\r\n");
  const int writer = open(being_written.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  Start();
  EXPECT_EQ(Run("show Image362\n"), "Image362.Visible=False\n");
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(being_written));
  for (const auto& file : others) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  close(writer);
}

TEST_F(ConnFileStartTest, EscInThePanelClosesTheProgramAndKeepsTheFile) {
  MakeBothDatabases();
  const std::string missing = (dir.Path() / "нет" / "DATA.FDB").string();
  WriteConn(text::ToCp1251(CrLfLines({"srv", missing, missing, "1", "2"})));
  Start();
  EXPECT_EQ(Run("key Esc\n"), "");
  EXPECT_TRUE(program->form.Closed());
  EXPECT_EQ(ReadBytes(ConnTxt()), text::ToCp1251(CrLfLines({"srv", missing, missing, "1", "2", "0"})));
}

}  // namespace
}  // namespace tv::app::test
