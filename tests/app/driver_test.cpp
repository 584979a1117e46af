// The headless driver over a real program folder: its commands, its errors, and the program's start and end.

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "app/driver.h"
#include "data/conn_file.h"
#include "platform/speech/recording_voice.h"
#include "support/fresh_database.h"

namespace tv::app {
using namespace tv::program;
namespace {

// Each test gets a fresh temporary program folder with two fresh databases and a connection file,
// a Program with a recording voice, and a Driver printing into out. Members are built in
// declaration order, so dir exists before program uses its path and program and out exist before
// the driver that takes them.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    std::string main_db = test::FreshDatabase(dir, "DATA.FDB");
    test::FreshDatabase(dir, "MES.FDB");
    // The connection file gets an empty first field and main_db in both of the others; it is saved
    // before Start() runs.
    data::ConnFile({"", main_db, main_db}).Save(dir.Path() / "conn.txt");
    driver.Start();
    // Start-up puts today's date into the work-date field; these tests type their own.
    program.form.Edit23.Clear();
  }

  // Runs script lines and returns what they printed.
  std::string Run(const std::string& script) {
    // Emptied first so that each Run returns only what this script printed, not the output of
    // earlier runs.
    out.str({});
    std::istringstream in(script);
    std::ostringstream err;
    // The name "test" prefixes the line numbers in errors ("test:2: ..."). Any nonzero result
    // turns the whole output into "FAILED", and the reason is kept in last_error.
    int rc = driver.RunScript(in, "test", err);
    last_error = err.str();
    return rc == 0 ? out.str() : "FAILED";
  }

  test::TempDir dir;
  Program program{dir.Path(), std::make_unique<speech::RecordingVoice>()};
  std::ostringstream out;
  Driver driver{program, out};
  std::string last_error;
};

TEST_F(DriverTest, StartsWithTheLoginPanelFadingInAndTheFocusOnTheWorkDate) {
  // Before any wait the panel is still at opacity 0 with the focus on Edit23; "wait idle" lets
  // FloatAnimation1 run to its end, leaving opacity 1 and the animation stopped.
  EXPECT_EQ(Run("focused\nshow pass Opacity\n"), "Edit23\npass.Opacity=0\n");
  EXPECT_EQ(Run("wait idle\nshow pass Opacity\nshow FloatAnimation1\n"),
            "pass.Opacity=1\nFloatAnimation1.Running=False\n");
  // Centred on the form.
  EXPECT_EQ(Run("show pass X\nshow pass Y\n"), "pass.X=740\npass.Y=420\n");
}

TEST_F(DriverTest, TypingIntoTheWorkDateField) {
  // Trace: the field keeps only digits and dots, so "1a2.b0/3" becomes "12.03"; two Backspaces
  // leave "12."; Home and then "0" give "012.", with the caret just after the inserted digit, at
  // 1.
  EXPECT_EQ(Run("type 1a2.b0/3\nshow Edit23\nkey Backspace x2\nshow Edit23\nkey Home\ntype 0\nshow Edit23\n"),
            "Edit23.Text=12.03\nEdit23.Text=12.\nEdit23.Text=012.\n");
  EXPECT_EQ(Run("show Edit23 CaretPosition\n"), "Edit23.CaretPosition=1\n");
}

TEST_F(DriverTest, GlobalsMessagesAndSpeech) {
  // Two assignments to g.mes queue two messages. "messages" prints each with a newline escaped as
  // \n, and "spoken" prints what the voice received. An unset global prints as "focKart=". The
  // second Run prints nothing, so both commands use up what they print.
  program.g.focus = "21";
  program.g.mes = "1Первое";
  program.g.mes = "1Второе\nс переносом";
  program.Speak("Тихий режим включен.");
  EXPECT_EQ(Run("get focus\nget focKart\nmessages\nspoken\n"),
            "focus=21\nfocKart=\n1Первое\n1Второе\\nс переносом\nТихий режим включен.\n");
  EXPECT_EQ(Run("messages\nspoken\n"), "");
}

TEST_F(DriverTest, MessagesPostedFromAnotherThreadArriveBeforeIdle) {
  // Invoke waits for the event thread, so the driver pumps it in 5 ms steps, at most 500 × 5 ms =
  // 2.5 s, until the thread sets posted.
  std::atomic<bool> posted{false};
  program.threads.Start("poster", [&](std::stop_token) {
    program.loop.Invoke([this] { program.form.Label3.SetText("из потока"); });
    program.g.mes = "1Готово";
    posted = true;
  });
  // The event thread must keep running while the thread waits for it.
  for (int i = 0; i < 500 && !posted; ++i) driver.Wait(std::chrono::milliseconds(5));
  EXPECT_EQ(Run("wait idle\nshow Label3\nmessages\n"), "Label3.Text=из потока\n1Готово\n");
}

TEST_F(DriverTest, SqlOnBothDatabases) {
  // Through "sql", columns are separated by tabs and a null prints as \N. The count of 0 from
  // "sqlmes" shows that table T, made through "sql", is not in the database that "sqlmes" queries.
  EXPECT_EQ(Run("sql create table t (id integer, name varchar(20))\n"
                "sql insert into t values (1, 'Иванов')\n"
                "sql insert into t values (2, null)\n"
                "sql select id, name from t order by id\n"),
            "1\tИванов\n2\t\\N\n");
  EXPECT_EQ(Run("sqlmes select count(*) from rdb$relations where rdb$relation_name = 'T'\n"), "0\n");
  EXPECT_EQ(Run("sql select no_such_column from t\n"), "FAILED");
  // The failing statement is the script's first line, hence "test:1:".
  EXPECT_NE(last_error.find("test:1:"), std::string::npos);
}

TEST_F(DriverTest, FileDialogsTakeTheScriptsAnswers) {
  // Each "answer" line queues one reply for the next AskFile. A path is returned as it is, an
  // empty answer cancels, and once the queue is empty AskFile returns nothing as well.
  Run("answer /tmp/reestr.dbf\nanswer\n");
  EXPECT_EQ(program.form.AskFile({}), std::optional<std::string>("/tmp/reestr.dbf"));
  EXPECT_EQ(program.form.AskFile({}), std::nullopt);  // the empty answer cancels
  EXPECT_EQ(program.form.AskFile({}), std::nullopt);  // no answer left
}

TEST_F(DriverTest, BadLinesFailWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {Case{"focused\nfrobnicate\n", "test:2: unknown command \"frobnicate\""},
                        Case{"key Enterr\n", "test:1: unknown key \"Enterr\""},
                        Case{"key Enter x\n", "usage: key NAME [xN]"},
                        Case{"wait soon\n", "usage: wait idle | wait MS"},
                        Case{"wait until focus\n", "usage: wait until NAME=VALUE"},
                        Case{"wait until nosuch=1\n", "no global named \"nosuch\""},
                        Case{"wait until Edit999.Text=1\n", "no control named \"Edit999\""},
                        Case{"show Edit999\n", "no control named \"Edit999\""},
                        Case{"show Edit23 Colour\n", "Edit Edit23 has no property \"Colour\""},
                        Case{"get nosuch\n", "no global named \"nosuch\""},
                        Case{"messages now\n", "no arguments"},
                        Case{"screenshot /tmp/x.png\n", "screenshots need the window"}}) {
    EXPECT_EQ(Run(c.script), "FAILED") << c.script;
    EXPECT_NE(last_error.find(c.message), std::string::npos) << last_error;
  }
}

TEST_F(DriverTest, WaitUntilAGlobalOrAPropertyHasItsValue) {
  // The label text holds a real newline, while the script writes it as \n: "wait until" compares
  // against the escaped form, the same form "messages" prints.
  std::thread later([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    program.g.focus = "21";
    program.loop.Post([this] { program.form.Label5.SetText("Среда 12 Март 2025\nготово"); });
  });
  EXPECT_EQ(Run("wait until focus=21\nwait until Label5.Text=Среда 12 Март 2025\\nготово\nget focus\n"),
            "focus=21\n");
  later.join();
  // A value that never comes: the line fails with what there was.
  try {
    // Called directly with a 30 ms limit, WaitUntil throws DriverError naming the current value,
    // the wanted one and the time waited.
    driver.WaitUntil("focus", "7", std::chrono::milliseconds(30));
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_STREQ(e.what(), "focus is \"21\", not \"7\", after 30 ms");
  }
}

TEST_F(DriverTest, CommentsAndBlankLinesAreSkipped) {
  // A line starting with '#', an empty line and a line of spaces print nothing and do not fail the
  // script.
  EXPECT_EQ(Run("# a comment\n\n   \nfocused\n"), "Edit23\n");
}

TEST_F(DriverTest, ScreenshotGoesThroughTheHook) {
  std::string written;
  // With a hook set, "screenshot" works without a window and hands the hook the path and a size,
  // here 1920x1080 for the fixture's screen.
  driver.SetScreenshot([&](tv::form::Form&, const std::string& path, int w, int h) {
    written = path + " " + std::to_string(w) + "x" + std::to_string(h);
    return true;
  });
  EXPECT_EQ(Run("screenshot /tmp/login.png\n"), "");
  EXPECT_EQ(written, "/tmp/login.png 1920x1080");
}

TEST_F(DriverTest, AScreenshotTakesTheScreensPixelsNotTheFormsUnits) {
  struct Case {
    tv::form::ScreenSize pixels;
    std::string painted;
  };
  // For each screen, the form is laid out in the units LayoutScreen derives from its pixels, and
  // the driver is told the pixels. The hook must get the pixels back, whatever the units are.
  for (const Case& c : {Case{{1366, 768}, "1366x768"}, Case{{1920, 1080}, "1920x1080"}, Case{{1280, 1024}, "1280x1024"}}) {
    const tv::form::ScreenSize units = tv::form::LayoutScreen(c.pixels.width, c.pixels.height);
    program.form.SetScreenSize(units.width, units.height);
    driver.SetScreenPixels(c.pixels);
    std::string written;
    driver.SetScreenshot([&](tv::form::Form&, const std::string&, int w, int h) {
      written = std::to_string(w) + "x" + std::to_string(h);
      return true;
    });
    EXPECT_EQ(Run("screenshot /tmp/shot.png\n"), "");
    EXPECT_EQ(written, c.painted) << "laid out in " << units.width << "x" << units.height << " units";
  }
}

TEST_F(DriverTest, AnExceptionOfAHandlerReachesTheSink) {
  // The handler's exception does not fail the script: its text arrives as a message with prefix 1
  // and is shown in Memo1.
  program.form.Edit23.OnKeyDown = [](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (key == tv::form::vk::Enter) throw std::runtime_error("Ошибка преобразования даты");
  };
  EXPECT_EQ(Run("key Enter\nmessages\nshow Memo1\n"), "1Ошибка преобразования даты\nMemo1.Text=Ошибка преобразования даты\n");
}

TEST_F(DriverTest, ClosingStopsTheThreadsAndEndsKeyInput) {
  std::atomic<bool> stopped{false};
  // The loop ends only when SleepFor returns false, which the test expects Finish to bring about
  // through the stop token.
  program.threads.Start("clock", [&](std::stop_token stop) {
    while (tv::form::SleepFor(stop, std::chrono::milliseconds(1000))) {
    }
    stopped = true;
  });
  bool closed_event = false;
  program.form.OnClose = [&] { closed_event = true; };
  // Finish calls OnClose, ends every thread of the program and refuses later key input with "the
  // program has ended", while "show" can still read the form.
  driver.Finish();
  EXPECT_TRUE(closed_event);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(program.threads.Running(), 0);
  EXPECT_EQ(Run("key Enter\n"), "FAILED");
  EXPECT_NE(last_error.find("the program has ended"), std::string::npos);
  EXPECT_EQ(Run("show Edit23\n"), "Edit23.Text=\n");  // the model can still be read
}

TEST_F(DriverTest, WaitsSkipTheProgramsPausesButNotItsWork) {
  // A queued message waits for the shown one's notice time (15 s on the program's clock), longer than
  // "wait until" waits: the program does nothing but wait meanwhile, so the wait is skipped.
  program.g.mes = "1Первое";
  program.pr.QueueMessage("1Второе");
  // The wait passes even though the second message appears only after the program's 15 s notice
  // time, because the program is only waiting meanwhile.
  EXPECT_EQ(Run("wait until labmes2.Text=Внимание!\\nВторое\n"), "") << last_error;

  // While a thread of the program works on anything but the clock, the clock keeps the wall clock's pace.
  std::atomic<bool> release{false};
  // The job thread spins until release is set; while it runs, the program's clock keeps real time,
  // so the 15 s notice outlasts the 300 ms WaitUntil, which throws. After the release the wait
  // passes again.
  program.threads.Start("job", [&](std::stop_token) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  program.g.mes = "1Третье";
  program.pr.QueueMessage("1Четвёртое");
  EXPECT_THROW(driver.WaitUntil("labmes2.Text", "Внимание!\\nЧетвёртое", std::chrono::milliseconds(300)),
               DriverError);
  release = true;
  EXPECT_EQ(Run("wait until labmes2.Text=Внимание!\\nЧетвёртое\n"), "") << last_error;
}

}  // namespace
}  // namespace tv::app
