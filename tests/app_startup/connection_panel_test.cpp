// The connection panel's keys at start-up and from the settings menu, and a reconnect to a database typed
// in: conn.txt lines 0-2 and every connection on the new database.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "program/connection_panel.h"
#include "data/conn_file.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"
#include "startup_fixture.h"

namespace tv::app::test {
using namespace tv::program;
namespace {

constexpr const char* kNotFound = "По указанному пути база данных не обнаружена.";

// The program starts with conn.txt pointing at a folder that does not exist, so the panel is up.
class ConnectionPanelTest : public StartupTest {
 protected:
  void SetUp() override {
    gone = (dir.Path() / "старая" / "DATA.FDB").string();
    original = text::ToCp1251(CrLfLines({"srv", gone, gone, "11", "22", "3"}));
    WriteConn(original);
    Start();
    ASSERT_TRUE(program->form.Image362.Visible());
  }
  std::string gone;
  std::string original;
};

TEST(FullDatabaseString, ServerColonPathOrThePathAlone) {
  EXPECT_EQ(FullDatabaseString("server", "C:\\DATA.FDB"), "server:C:\\DATA.FDB");
  EXPECT_EQ(FullDatabaseString("127.0.0.1/3051", "/srv/DATA.FDB"), "127.0.0.1/3051:/srv/DATA.FDB");
  EXPECT_EQ(FullDatabaseString("", "/srv/DATA.FDB"), "/srv/DATA.FDB");
}

TEST_F(ConnectionPanelTest, MovingBetweenTheFieldsBuildsTheFullString) {
  EXPECT_EQ(Run("key Up\nfocused\n"), "Edit128\n");
  EXPECT_EQ(Run("key End\ntype 2\nkey Down\nfocused\nshow Edit127 SelLength\nshow Edit126\n"),
            "Edit127\nEdit127.SelLength=" + std::to_string(text::Length(gone)) + "\nEdit126.Text=srv2:" + gone + "\n");
  // Up in the path field does nothing at start-up.
  EXPECT_EQ(Run("key Up\nfocused\n"), "Edit127\n");
  // Enter in the server field moves on as Down does.
  program->form.Edit128.SetFocus();
  EXPECT_EQ(Run("key Enter\nfocused\n"), "Edit127\n");
}

TEST_F(ConnectionPanelTest, AWrongPathIsToldAndNothingIsSaved) {
  program->form.Edit128.Clear();  // a file of this computer, which is not there
  EXPECT_EQ(Run("key Down\ntype x\nkey Enter\nmessages\nspoken\nfocused\nshow Image362\nshow Imes2\n"),
            std::string("1") + kNotFound + "\n" + kNotFound + "\nEdit127\nImage362.Visible=True\nImes2.Visible=False\n");
  EXPECT_EQ(ReadBytes(ConnTxt()), original);
  EXPECT_EQ(program->db.DataConnection.Database(), gone) << "the connections keep their database";
}

TEST_F(ConnectionPanelTest, AnEmbeddedDatabaseTypedInIsTakenByAllFourConnections) {
  const std::string db = MakeDatabase("новая/DATA.FDB");
  MakeDatabase("новая/MES.FDB");
  const std::string mes = (dir.Path() / "новая" / "MES.FDB").string();
  program->form.Edit128.Clear();
  program->form.Edit127.Clear();
  EXPECT_EQ(Run("key Enter\ntype " + db + "\nkey Enter\nshow Image362\nfocused\nshow Edit126\nmessages\n"),
            "Image362.Visible=False\nEdit1\nEdit126.Text=" + db + "\n");
  EXPECT_EQ(ReadBytes(ConnTxt()), text::ToCp1251(CrLfLines({"", db, db, "11", "22", "3"})));
  EXPECT_TRUE(program->db.DataConnection.Connected());
  EXPECT_EQ(program->db.DataConnection2.Database(), db);
  EXPECT_EQ(program->db.DataConnection3.Database(), db);
  EXPECT_EQ(program->db.SMSCON.Database(), mes);
  // The statements that the login runs next reach the new databases.
  EXPECT_EQ(Run("sql select count(*) from rdb$database\nsqlmes select count(*) from rdb$database\n"), "1\n1\n");
  // The failed start never showed line 5, so closing writes the count LabZad has: its design "0".
  driver->Finish();
  EXPECT_EQ(ReadBytes(ConnTxt()), text::ToCp1251(CrLfLines({"", db, db, "11", "22", "0"})));
}

// Another program that keeps a database open with its own embedded engine (isql reading its input).
class DatabaseHolder {
 public:
  explicit DatabaseHolder(const std::string& database) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      freopen("/dev/null", "w", stderr);
      execlp("isql-fb", "isql-fb", "-q", database.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~DatabaseHolder() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Waits until the holder has the database open (it answers a query on it), and checks that the
  // database then refuses another engine. Probing before would let this process take the file first.
  bool Holding(const std::string& database) {
    const std::string ask = "select 'HE' || 'LD' from rdb$database;\n";
    if (input_ < 0 || write(input_, ask.data(), ask.size()) != static_cast<ssize_t>(ask.size())) return false;
    std::string said;
    char buffer[256];
    pollfd ready{output_, POLLIN, 0};
    for (ssize_t n; said.find("HELD") == std::string::npos && poll(&ready, 1, 30000) == 1 &&
                    (n = read(output_, buffer, sizeof buffer)) > 0;)
      said.append(buffer, static_cast<size_t>(n));
    if (said.find("HELD") == std::string::npos) return false;
    try {
      sql::Connection probe("probe");
      probe.Configure(database, {});
      probe.Open();
    } catch (const sql::DbError& e) {
      return e.Failure() == sql::DbFailure::InUse;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// Why a database cannot be opened reaches the operator in Russian alone, spoken and shown; the database's
// own text is left to the standard error; nothing is saved.
TEST_F(ConnectionPanelTest, WhyADatabaseCannotBeOpenedIsTold) {
  const std::filesystem::path noise = dir.Path() / "шум.FDB";
  std::ofstream(noise, std::ios::binary) << std::string(40000, '\x5A');
  std::filesystem::create_directories(dir.Path() / "папка.FDB");
  const std::string held = MakeDatabase("busy/DATA.FDB");  // a name isql reads under any locale
  DatabaseHolder holder(held);
  ASSERT_TRUE(holder.Holding(held));
  struct Case {
    std::string path;
    std::string headline;
    std::string database_says;
  } cases[] = {
      {noise.string(), "Файл не является базой данных или повреждён.", "is not a valid database"},
      {(dir.Path() / "папка.FDB").string(), "Файл не является базой данных или повреждён.", "Is a directory"},
      {held, "База данных открыта другой программой.", "Database already opened"},
      {"", "Нет соединения с сервером!", "Unable to complete network request to host \"srv\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    program->form.Edit128.SetText(c.path.empty() ? "srv" : "");  // a server of no known name
    program->form.Edit127.SetText(c.path.empty() ? gone : c.path);
    program->form.Edit127.SetFocus();
    const std::string told = Run("key Enter\nmessages\nspoken\nfocused\n");
    EXPECT_EQ(told.rfind("1" + c.headline + "\n", 0), 0u) << told;
    EXPECT_EQ(told.find(c.database_says), std::string::npos) << told;
    EXPECT_NE(told.find("\n" + c.headline + "\nEdit127\n"), std::string::npos) << "only the first line is spoken: " << told;
    EXPECT_EQ(ReadBytes(ConnTxt()), original);
    // The panel's line keeps the reason once the notice has gone.
    EXPECT_EQ(program->form.Image362Reason.Text().rfind(c.headline, 0), 0u) << program->form.Image362Reason.Text();
  }
}

TEST_F(ConnectionPanelTest, EscInThePathFieldClosesTheProgram) {
  EXPECT_EQ(Run("key Down\nkey Esc\n"), "");
  EXPECT_TRUE(program->form.Closed());
}

TEST_F(ConnectionPanelTest, FromTheSettingsMenuUpReturnsAndEscIsLeftToTheMenu) {
  program->g.focus = "57";
  EXPECT_EQ(Run("key Down\nkey Up\nfocused\nshow Edit128 SelLength\nkey Esc\nshow Image362\n"),
            "Edit128\nEdit128.SelLength=3\nImage362.Visible=True\n");
  EXPECT_FALSE(program->form.Closed());
  EXPECT_EQ(Run("key Down\nkey Esc\n"), "");
  EXPECT_FALSE(program->form.Closed());

  const std::string db = MakeDatabase("DATA.FDB");
  MakeDatabase("MES.FDB");
  program->form.Edit128.Clear();
  program->form.Edit127.SetText(db);
  program->form.Edit2.SetText("строка");
  EXPECT_EQ(Run("key Enter\nfocused\nshow Edit2 SelLength\n"), "Edit2\nEdit2.SelLength=6\n");
  EXPECT_EQ(program->db.SMSCON.Database(), (dir.Path() / "MES.FDB").string());
}

// A missing conn.txt: the panel starts empty, and the reconnect makes the file from its three lines.
TEST_F(StartupTest, AReconnectWithoutAFileWritesLines0To2) {
  const std::string db = MakeBothDatabases();
  Start();
  ASSERT_TRUE(program->form.Image362.Visible());
  EXPECT_EQ(Run("key Down\ntype " + db + "\nkey Enter\nshow Image362\n"), "Image362.Visible=False\n");
  EXPECT_EQ(ReadBytes(ConnTxt()), CrLfLines({"", db, db}));
  driver->Finish();
  EXPECT_EQ(ReadBytes(ConnTxt()), CrLfLines({"", db, db, "0", "0", "0"}));
}

}  // namespace
}  // namespace tv::app::test
