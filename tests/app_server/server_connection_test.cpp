// The program against a Firebird server of the test's own: the notices of a lost connection, and a
// reconnect to a server and path typed into the connection panel.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/driver.h"
#include "data/conn_file.h"
#include "data/db_settings.h"
#include "platform/speech/recording_voice.h"
#include "platform/sql/create_database.h"
#include "platform/sql/db_error.h"
#include "platform/sql/file_names.h"
#include "support/firebird_server.h"

namespace tv::app {
using namespace tv::program;
namespace {

constexpr const char* kNotice = "1Нет соединения с сервером! ";

// One server for the whole program (starting one is slow); each test has its own program folder.
class ServerConnectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sql::UseUtf8FileNames();
    server = new test::FirebirdServer("s3cret-test");
    const sql::Credentials login{"SYSDBA", server->Password(), "UTF8"};
    sql::CreateDatabase(server->DatabaseString("DATA.FDB"), login);
    sql::CreateDatabase(server->DatabaseString("MES.FDB"), login);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  ServerConnectionTest() {
    std::ofstream(dir.File("tarvelon.ini")) << "database.user = SYSDBA\ndatabase.password = " << server->Password()
                                            << "\n";
  }
  ~ServerConnectionTest() override {
    if (driver) driver->Finish();
  }

  void Start(const std::string& database) {
    data::ConnFile({"127.0.0.1", "/srv/DATA.FDB", database}).Save(dir.Path() / "conn.txt");
    program = std::make_unique<Program>(dir.Path(), std::make_unique<speech::RecordingVoice>());
    driver = std::make_unique<Driver>(*program, out);
    driver->Start();
  }

  std::string Run(const std::string& script) {
    out.str({});
    std::istringstream in(script);
    std::ostringstream err;
    return driver->RunScript(in, "test", err) == 0 ? out.str() : "FAILED";
  }

  static inline test::FirebirdServer* server = nullptr;
  test::TempDir dir;
  std::ostringstream out;
  std::unique_ptr<Program> program;
  std::unique_ptr<Driver> driver;
};

struct NoticeCase {
  const char* name;
  const char* plot_grid;
  const char* focus;
  std::string main_messages;  // after a statement on the main database fails
  std::string main_spoken;
  std::string message_db_messages;  // after one on the message database fails
};

TEST_F(ServerConnectionTest, ALostConnectionIsToldOnceTheMainScreenIsLoaded) {
  Start(server->DatabaseString("DATA.FDB"));
  const std::string notice = std::string(kNotice) + "\n";
  for (const NoticeCase& c : {
           NoticeCase{"main screen loaded", "11", "1", notice, "Нет соединения с сервером!\n", notice},
           NoticeCase{"before the main screen", "", "", "", "", ""},
           NoticeCase{"settings menu reconnecting", "11", "57", "", "", notice},
       }) {
    SCOPED_TRACE(c.name);
    program->g.PlotGrid1P = c.plot_grid;
    program->g.focus = c.focus;
    ASSERT_EQ(Run("sql select count(*) from rdb$database\nsqlmes select count(*) from rdb$database\n"), "1\n1\n");
    server->Kill();
    EXPECT_EQ(Run("sql select count(*) from rdb$database\n"), "FAILED");
    EXPECT_EQ(Run("messages\n"), c.main_messages);
    EXPECT_EQ(Run("spoken\n"), c.main_spoken);
    EXPECT_EQ(Run("sqlmes select count(*) from rdb$database\n"), "FAILED");
    EXPECT_EQ(Run("messages\nspoken\n"), c.message_db_messages) << "the message database is never spoken";
    server->Start();
    // Nothing is retried by the notice; the next statement attaches again.
    EXPECT_EQ(Run("sql select count(*) from rdb$database\nmessages\n"), "1\n");
  }
}

// The server dies under a stream of writes from the worker's side: the operator is told, the program
// goes on, and once the server is back the writes go through again.
TEST_F(ServerConnectionTest, AServerKilledDuringWritesIsToldAndTheProgramGoesOn) {
  Start(server->DatabaseString("DATA.FDB"));
  program->g.PlotGrid1P = "11";
  program->g.focus = "1";
  ASSERT_EQ(Run("sql recreate table writes (n integer)\nmessages\n"), "");
  {
    auto periods = program->db.PassTable.Open({"select 1 as id, 'k0325' as per from rdb$database", {}});
    program->tables.PERIODMemTable.LoadFrom(*periods);  // the open month selected: ExecSQL writes
  }
  std::atomic<bool> stop{false};
  std::atomic<int> written{0}, failed{0};
  std::thread writer([&] {
    for (int n = 0; !stop; ++n) {
      try {
        program->runner.ExecSQL({"insert into writes (n) values (?)", {n}});
        ++written;
      } catch (const sql::DbError& e) {
        if (e.ConnectionLost()) ++failed;
      }
    }
  });
  while (written < 20) std::this_thread::yield();
  server->Kill();
  while (failed == 0) std::this_thread::yield();
  EXPECT_EQ(Run("messages\nspoken\n"), std::string(kNotice) + "\nНет соединения с сервером!\n");
  server->Start();
  const int before = written;
  while (written < before + 20) std::this_thread::yield();
  stop = true;
  writer.join();
  // Every write told as done is there (one cut off in its answer may be there too).
  EXPECT_GE(std::stoi(Run("sql select count(*) from writes\n")), written.load());
}

// A job whose statements on both databases find the server gone tells it once, by its own failure, and the
// same job runs once the server is back.
TEST_F(ServerConnectionTest, AJobThatLosesTheConnectionTellsItOnce) {
  Start(server->DatabaseString("DATA.FDB"));
  program->g.PlotGrid1P = "11";
  program->g.focus = "1";
  std::atomic<int> done{0};
  program->jobs.Register(23, [&] {
    for (int i = 0; i < 3; ++i) {
      try {
        program->db.smstab.Select({"select count(*) from rdb$database", {}});  // the board's find none either
      } catch (const sql::DbError&) {
      }
      try {
        program->db.PassTable.Select({"select count(*) from rdb$database", {}});
      } catch (const sql::DbError&) {
      }
    }
    program->db.PassTable.Select({"select count(*) from rdb$database", {}});
    ++done;
  });
  ASSERT_EQ(Run("sql select count(*) from rdb$database\nsqlmes select count(*) from rdb$database\n"), "1\n1\n");
  server->Kill();
  program->jobs.HandOver("23");
  // The job's failure alone (the driver prints its carriage return as \r), the lost connection spoken once.
  EXPECT_EQ(Run("wait idle\nmessages\nspoken\n"),
            "1Exception: tv::sql::DbError\\rException.Message: Нет соединения с сервером!\n"
            "Нет соединения с сервером!\n");
  server->Start();
  program->jobs.HandOver("23");
  EXPECT_EQ(Run("wait idle\nmessages\nspoken\n"), "");
  EXPECT_EQ(done, 1);
}

TEST_F(ServerConnectionTest, AServerAndPathTypedIntoThePanel) {
  const std::string gone = (dir.Path() / "DATA.FDB").string();
  Start(gone);
  ASSERT_TRUE(program->form.Image362.Visible());
  const std::string host = "127.0.0.1/" + std::to_string(server->Port());
  const std::string path = (server->Dir().Path() / "DATA.FDB").string();
  program->form.Edit128.Clear();
  program->form.Edit127.Clear();
  EXPECT_EQ(Run("type " + host + "\nkey Down\nshow Edit126\ntype " + path + "\nkey Enter\nshow Edit126\nshow Image362\nfocused\n"),
            "Edit126.Text=" + host + ":\nEdit126.Text=" + host + ":" + path + "\nImage362.Visible=False\nEdit1\n");
  EXPECT_EQ(data::ConnFile::Load(dir.Path() / "conn.txt").Lines(),
            (std::vector<std::string>{host, path, host + ":" + path}));
  EXPECT_EQ(program->db.SMSCON.Database(), server->DatabaseString("MES.FDB"));
  EXPECT_EQ(Run("sqlmes select count(*) from rdb$database\n"), "1\n");
}

// A database the server holds shut down (another workstation's restore keeps it so while it runs, or an
// administrator closed it) is told as such in the panel's line, not as a server that does not answer. The
// server's administrator may still attach to one in single-user or multi-user shutdown (and would find a
// cut restore's half-made tables there): the start tells the same words.
TEST_F(ServerConnectionTest, ADatabaseShutDownOnTheServerIsToldInThePanelsLine) {
  const sql::Credentials login{"SYSDBA", server->Password(), "UTF8"};
  for (const char* mode : {"full", "single", "multi"}) {
    SCOPED_TRACE(mode);
    const std::string file = std::string("SHUT-") + mode + ".FDB";
    const std::string database = server->DatabaseString(file);
    sql::CreateDatabase(database, login);
    ASSERT_EQ(std::system(("gfix -shut " + std::string(mode) + " -force 0 -user SYSDBA -password '" +
                           server->Password() + "' '" + database + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    if (driver) driver->Finish();
    driver.reset();
    program.reset();
    Start(database);
    // Followed by the words on conn.txt's first two lines, which name another database.
    const std::string shown = Run("show Image362\nshow Image362Reason\n");
    EXPECT_EQ(shown.rfind("Image362.Visible=True\nImage362Reason.Text=База " + file + " закрыта на сервере: её "
                          "восстанавливают на другом рабочем месте или закрыл администратор. Войдите снова через "
                          "минуту.",
                          0),
              0u)
        << shown;
  }
}

}  // namespace
}  // namespace tv::app
