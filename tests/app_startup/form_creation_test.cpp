// Form creation, activation and closing: what start-up sets on the form, the exception sink, the fade-in
// marks, the voice, and one running copy of the program.

#include <filesystem>
#include <functional>
#include <new>
#include <system_error>

#include "platform/sql/db_error.h"
#include "program/key_legend.h"
#include "platform/os/workstation_format.h"
#include "platform/speech/recording_voice.h"
#include "startup_fixture.h"

namespace tv::app::test {
using namespace tv::program;
namespace {

// Today's date in the workstation's short format, which the tests expect Edit23 to hold both as
// its text and as its prompt.
std::string Today() { return os::FormatShortDate(os::Today()); }

class FormCreationTest : public StartupTest {
 protected:
  // The sixth line of conn.txt, "2", is the value the first test expects LabZad to show after
  // start.
  void SetUp() override {
    const std::string db = MakeBothDatabases();
    WriteConn(CrLfLines({"localhost", db, db, "0", "0", "2"}));
  }
};

TEST_F(FormCreationTest, TheLoginScreenAsFormCreationLeavesIt) {
  Start();
  // The expected start: the version label, the count read from conn.txt, the card, reason and wait
  // pictures hidden, and focus on the work-date field Edit23.
  EXPECT_EQ(Run("show Label2\nshow LabZad\nshow ImKart\nshow Image362\nshow stop\nfocused\n"),
            "Label2.Text=TARVELON 11.17 FB 3.0\nLabZad.Text=2\nImKart.Visible=False\nImage362.Visible=False\n"
            "stop.Visible=False\nEdit23\n");
  EXPECT_EQ(program->form.Edit23.Text(), Today());
  EXPECT_EQ(program->form.Edit23.TextPrompt(), Today());
  // All four g fields empty is the not-logged-in state; later tests set g.focus to "1" to stand
  // for a logged-in program.
  EXPECT_TRUE(program->g.focus.Empty());
  EXPECT_TRUE(program->g.focKart.Empty());
  EXPECT_TRUE(program->g.focusPr.Empty());
  EXPECT_TRUE(program->g.mes.Empty());
  // The notice panel is centred, the wait picture covers the screen.
  const auto& f = program->form;
  // The notice panel is centred, so a screen 1920 wide with a panel 600 wide puts X at (1920 -
  // 600) / 2 = 660.
  EXPECT_EQ(f.Imes2.X(), (f.ScreenWidth() - f.Imes2.Width()) / 2);
  EXPECT_EQ(f.stop.Width(), f.ScreenWidth());
  EXPECT_EQ(f.stop.Height(), f.ScreenHeight());
  EXPECT_EQ(f.lstop.Text(), "Загрузка данных...");
}

TEST_F(FormCreationTest, TheKeyLegendHasItsTwelveLines) {
  Start();
  const std::string legend = program->form.Info.Text();
  EXPECT_EQ(legend, KeyLegend());
  // Twelve lines have eleven separators, because the legend ends without a newline, as the
  // ends_with check below confirms.
  EXPECT_EQ(std::count(legend.begin(), legend.end(), '\n'), 11);
  EXPECT_TRUE(legend.starts_with("Esc - Выход\nEnter - Выбор\nF1 - Свернуть\n"));
  EXPECT_NE(legend.find("\nF7 - Добавить в хронологию\nF8 - Пометка \"Договор.\"\n"), std::string::npos);
  EXPECT_NE(legend.find("\nF10 - Пометка \"В суде.\"\nF11 - Снять пометку.\n"), std::string::npos);
  EXPECT_TRUE(legend.ends_with("\nF12 - Пометка \"ФССП.\""));
}

TEST_F(FormCreationTest, TheLoaderFlagsAreClearedAndKartiIsLeftAlone) {
  // The program is built and the driver started by hand so the flags can be set to 1 before
  // driver->Start runs form creation; Start would run creation before the test could set them.
  program = std::make_unique<Program>(dir.Path(), std::make_unique<speech::RecordingVoice>());
  for (auto* flag : {&program->loader.nachi, &program->loader.Plati, &program->loader.kart_ui,
                     &program->loader.saldoi, &program->loader.countsi, &program->loader.karti}) {
    *flag = 1;
  }
  driver = std::make_unique<Driver>(*program, out);
  driver->Start();
  // A sum of zero means each of the five flags was cleared, while karti alone keeps its 1.
  EXPECT_EQ(program->loader.nachi + program->loader.Plati + program->loader.kart_ui + program->loader.saldoi +
                program->loader.countsi,
            0);
  EXPECT_EQ(program->loader.karti, 1);
}

TEST_F(FormCreationTest, TheVoiceSpeaksAtRate1AndFullVolumeWithTheLastMaxVoice) {
  // Two entries carry a "Max" name, and the test expects the later one, "Max2", to be the voice in
  // use.
  auto voice = std::make_unique<speech::RecordingVoice>(std::vector<std::string>{"ru", "Maxim", "en", "Max2"});
  speech::RecordingVoice* recorder = voice.get();
  Start(std::move(voice));
  EXPECT_EQ(recorder->Rate(), 1);
  EXPECT_EQ(recorder->Volume(), 100);
  EXPECT_EQ(recorder->CurrentVoice(), "Max2");
  program->Speak("Проверка");
  EXPECT_EQ(Run("spoken\n"), "Проверка\n");
  // After Close, Speak records nothing more, which shows the voice is let go at closing.
  program->form.Close();
  program->Speak("после закрытия");
  EXPECT_EQ(recorder->Texts(), std::vector<std::string>{"Проверка"}) << "the voice is released at closing";
}

TEST_F(FormCreationTest, ActivationBeforeLoginResetsTheWorkDate) {
  Start();
  // End, four Backspaces and "1999" replace the last four characters of the date; Activate before
  // login must then restore today's date and focus Edit23, even though Edit1 held the focus.
  EXPECT_EQ(Run("key End\nkey Backspace x4\ntype 1999\nfocused\n"), "Edit23\n");
  program->form.Edit1.SetFocus();
  program->form.Activate();
  EXPECT_EQ(Run("show Edit23\nfocused\n"), "Edit23.Text=" + Today() + "\nEdit23\n");
}

TEST_F(FormCreationTest, ActivationAfterLoginGivesTheFocusBack) {
  Start();
  // With g.focus set, Activate counts as after login: focus is expected to return to the control
  // in tmpp, and the edited date must stay as it is.
  program->g.focus = "1";
  program->form.Edit23.SetText("01.03.2025");
  program->form.Edit2.SetFocus();
  program->tmpp = &program->form.Edit2;
  program->form.Memo1.SetFocus();  // as the window lost it when minimised
  program->form.Activate();
  EXPECT_EQ(Run("focused\nshow Edit23\n"), "Edit2\nEdit23.Text=01.03.2025\n");
}

TEST_F(FormCreationTest, AnExceptionOfAHandlerIsShownAndTheProgramGoesOn) {
  Start();
  // The handler throws on Enter; the exception's text is expected in the posted message and in
  // Memo1, not as a crash of the loop.
  program->form.Edit23.OnKeyDown = [](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (key == tv::form::vk::Enter) throw std::runtime_error("Неверная дата");
  };
  EXPECT_EQ(Run("key Enter\nmessages\nshow Memo1\n"), "1Неверная дата\nMemo1.Text=Неверная дата\n");
  // The worker shows it on its next turn; the event loop has gone on.
  EXPECT_EQ(Run("wait idle\nshow Imes2\nshow labmes2\nget mes\nkey Home\nfocused\n"),
            "Imes2.Visible=True\nlabmes2.Text=Внимание!\\nНеверная дата\nmes=\nEdit23\n");
}

// A library's or the engine's failure that no handler caught: the operator reads a Russian headline on the
// message line and the board, and its English goes to standard error alone.
TEST_F(FormCreationTest, AForeignFailureOfAHandlerIsShownInRussianAndItsTextLogged) {
  // Each case pairs a thrown failure with the Russian words expected on screen and a fragment
  // expected in standard error.
  struct Case {
    std::function<void()> fail;
    std::string words, logged;
  };
  const Case cases[] = {
      {[] { throw std::filesystem::filesystem_error("cannot copy", std::make_error_code(std::errc::io_error)); },
       "Операционная система отказала в работе с файлом.", "cannot copy"},
      {[] { throw tv::sql::DbError("Dynamic SQL Error / Table unknown PLAT", 335544569L); }, "Ошибка базы данных.",
       "Table unknown PLAT"},
      {[] { throw std::bad_alloc(); }, "Не хватило памяти.", "bad_alloc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // A fresh program per case, reset at the end of the loop, keeps one case's messages out of the
    // next.
    Start();
    program->form.Edit23.OnKeyDown = [&c](tv::form::Control&, int& key, char32_t&, unsigned) {
      if (key == tv::form::vk::Enter) c.fail();
    };
    // Standard error is captured only around this Run, so logged holds just what this key press
    // wrote.
    testing::internal::CaptureStderr();
    const std::string shown = Run("key Enter\nmessages\nshow Memo1\n");
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "1" + c.words + "\nMemo1.Text=" + c.words + "\n");
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    driver.reset();
    program.reset();
  }
}

TEST_F(FormCreationTest, EscOnAStartFieldClosesTheProgramAndSavesTheCount) {
  // Only the path is written into conn.txt; after Esc the file is expected to gain "0", "0" and
  // LabZad's "5" as lines four to six.
  const std::string db = (dir.Path() / "DATA.FDB").string();
  for (const char* field : {"Edit23", "Edit1"}) {
    SCOPED_TRACE(field);
    // conn.txt is rewritten each round because the previous round's Esc added lines to it.
    WriteConn(CrLfLines({"localhost", db, db}));
    Start();
    program->form.Find(field)->SetFocus();
    program->form.LabZad.SetText("5");
    EXPECT_EQ(Run("key Esc\n"), "");
    EXPECT_TRUE(program->form.Closed());
    EXPECT_EQ(ReadBytes(ConnTxt()), CrLfLines({"localhost", db, db, "0", "0", "5"}));
    driver.reset();
    program.reset();
  }
  // Once logged in, Esc on these fields is not theirs.
  Start();
  // Marking the program as logged in makes Esc on Edit23 leave the form open and the focus in
  // place.
  program->g.focus = "1";
  EXPECT_EQ(Run("key Esc\nfocused\n"), "Edit23\n");
  EXPECT_FALSE(program->form.Closed());
}

TEST_F(FormCreationTest, TheMainScreenFadeInMarksItsEnd) {
  Start();
  // grafff stays empty until the main screen's fade-in ends; after that it reads "2" and fon is
  // fully opaque.
  EXPECT_EQ(Run("get grafff\n"), "grafff=\n");
  program->form.FloatAnimation2.Start();
  EXPECT_EQ(Run("wait idle\nget grafff\nshow fon Opacity\n"), "grafff=2\nfon.Opacity=1\n");
}

TEST_F(FormCreationTest, ASecondCopyEndsWithoutTouchingAnything) {
  // A lock folder shared only by these three programs, so the one-copy check sees no other test's
  // copy.
  tv::test::TempDir locks;
  auto first = std::make_unique<Program>(dir.Path(), nullptr);
  first->MakeVoiceWith([] { return std::make_unique<speech::RecordingVoice>(); });
  first->UseInstanceLock(locks.Path());
  // The first copy takes the instance lock, and it holds it until it is destroyed.
  ASSERT_TRUE(first->Create());
  ASSERT_NE(first->voi, nullptr) << "the first copy makes its voice at form creation";
  EXPECT_EQ(first->voi->Rate(), 1);
  const std::string conn_before = ReadBytes(ConnTxt());
  {
    // The second copy lives in its own block, so its destructor and closing run before conn.txt is
    // compared.
    Program second(dir.Path(), nullptr);
    int voices_made = 0;
    second.MakeVoiceWith([&] {
      ++voices_made;
      return std::make_unique<speech::RecordingVoice>();
    });
    second.UseInstanceLock(locks.Path());
    // A changed count would alter conn.txt if closing saved it, so an unchanged file proves
    // closing wrote nothing.
    second.form.LabZad.SetText("99");
    EXPECT_FALSE(second.Create());
    EXPECT_EQ(voices_made, 0) << "the sound device is left alone";
    EXPECT_EQ(second.threads.Running(), 0) << "no worker";
    EXPECT_EQ(second.form.Label2.Text(), "") << "form creation stopped at once";
  }
  EXPECT_EQ(ReadBytes(ConnTxt()), conn_before) << "the second copy's closing wrote nothing";
  // Once the first copy has ended, the next one runs.
  first.reset();
  Program third(dir.Path(), std::make_unique<speech::RecordingVoice>());
  third.UseInstanceLock(locks.Path());
  EXPECT_TRUE(third.Create());
}

}  // namespace
}  // namespace tv::app::test
