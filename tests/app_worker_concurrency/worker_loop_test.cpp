// The worker's frame: busy marks and the wait picture around a job, codes handed over while a job runs,
// the guard, and the message ticker with its blink, its replacement rule and its notice time.

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/form/program_clock.h"
#include "worker_fixture.h"

namespace tv::app::test {
using namespace tv::program;
namespace {

using namespace std::chrono_literals;

TEST_F(WorkerTest, AJobRunsBetweenTheBusyMarksUnderTheWaitPicture) {
  program.g.focus = "2105";
  program.g.focKart = "3";
  Gate gate;
  std::string seen;
  program.jobs.Register(19, [&] {
    seen = program.g.focus.Get() + " " + program.g.focKart.Get() + " " + program.g.focusPr.Get();
    gate.Arrive();
  });
  program.jobs.HandOver("19");
  gate.WaitArrived();
  driver.Settle();
  EXPECT_EQ(seen, "f2105 f3 f19");
  EXPECT_EQ(Run("show stop\nshow lstop\n"), "stop.Visible=True\nlstop.Text=Подготовка печати..\n");
  gate.Open();
  EXPECT_EQ(Run("wait idle\nget focus\nget focKart\nget focusPr\nshow stop\nshow lstop\n"),
            "focus=2105\nfocKart=3\nfocusPr=\nstop.Visible=False\nlstop.Text=\n");
}

// A hand-over on the event thread marks the job busy at once, before the worker's next turn; whichever of
// the two comes first marks, once, and a hand-over whose job has ended before its marks came leaves none.
TEST_F(WorkerTest, TheHandOverMarksTheJobAtOnceAndOnlyOnce) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    program.g.focus = "54";
    program.g.focKart = "";
    Gate gate;
    std::string seen;
    program.jobs.Register(33, [&] {
      seen = program.g.focus.Get() + " " + program.g.focusPr.Get();
      gate.Arrive();
    });
    program.jobs.HandOver("33");  // as the key handler does, on the event thread
    driver.Settle();
    EXPECT_EQ(Run("get focus\nget focusPr\nshow stop\nshow lstop\n"),
              "focus=f54\nfocusPr=f33\nstop.Visible=True\nlstop.Text=Подготовка печати..\n");
    gate.WaitArrived();
    EXPECT_EQ(seen, "f54 f33");
    gate.Open();
    EXPECT_EQ(Run("wait idle\nget focus\nget focKart\nget focusPr\nshow stop\nshow lstop\n"),
              "focus=54\nfocKart=\nfocusPr=\nstop.Visible=False\nlstop.Text=\n");
  }
}

TEST_F(WorkerTest, AJobThatEndsBeforeTheHandOversMarksCameLeavesNoMarks) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    program.g.focus = "56";
    std::atomic<bool> ran{false};
    program.jobs.Register(34, [&] { ran = true; });
    program.jobs.HandOver("34");
    // The worker runs the job to its end while the event thread has not yet turned.
    while (!ran || program.pr.Busy()) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(Run("wait idle\nget focus\nget focusPr\nshow stop\n"), "focus=56\nfocusPr=\nstop.Visible=False\n");
  }
}

TEST_F(WorkerTest, ACodeWithoutAJobOnlyMarksAndUnmarks) {
  program.g.focus = "5";
  program.jobs.HandOver("27");
  EXPECT_EQ(Run("wait idle\nget focus\nget focKart\nget focusPr\nshow stop\nmessages\n"),
            "focus=5\nfocKart=\nfocusPr=\nstop.Visible=False\n");
}

TEST_F(WorkerTest, AJobChoosesTheCodeItLeavesBehind) {
  program.g.focus = "217";
  program.jobs.Register(16, [&] { program.g.focus.Update([](std::string& s) { s += "1"; }); });
  program.jobs.HandOver("16");
  EXPECT_EQ(Run("wait idle\nget focus\n"), "focus=2171\n");
}

TEST_F(WorkerTest, ACodeHandedOverDuringAJobWaitsForIt) {
  program.g.focus = "56";
  Gate gate;
  std::vector<std::string> runs;
  program.jobs.Register(34, [&] {
    runs.push_back("34 " + program.g.focus.Get());
    gate.Arrive();
  });
  program.jobs.Register(23, [&] { runs.push_back("23 " + program.g.focus.Get()); });
  program.jobs.HandOver("34");
  gate.WaitArrived();
  program.jobs.HandOver("23");  // F4 while month closing runs
  EXPECT_EQ(program.g.focusPr.Get(), "f34");
  gate.Open();
  EXPECT_EQ(Run("wait idle\nget focus\nget focusPr\n"), "focus=56\nfocusPr=\n");
  EXPECT_EQ(runs, (std::vector<std::string>{"34 f56", "23 f56"})) << "one mark each, never two";
}

TEST_F(WorkerTest, TheGuardCatchesEveryEscapeAndTheWorkerGoesOn) {
  program.g.focus = "2";
  program.jobs.Register(30, [] { throw std::runtime_error("Деление на ноль"); });
  program.jobs.Register(31, [] { throw 42; });
  int later = 0;
  program.jobs.Register(32, [&] { ++later; });
  program.jobs.HandOver("30");
  EXPECT_EQ(Run("wait idle\nmessages\nget focus\nshow stop\nshow labmes2\n"),
            "1Exception: std::runtime_error\\rException.Message: Деление на ноль\nfocus=2\nstop.Visible=False\n"
            "labmes2.Text=Внимание!\\nException: std::runtime_error\\rException.Message: Деление на ноль\n");
  program.jobs.HandOver("31");
  EXPECT_EQ(Run("wait idle\nmessages\nget focus\n"), "1Exception: int\\rException.Message: unknown error\nfocus=2\n");
  program.jobs.HandOver("32");
  EXPECT_EQ(Run("wait idle\nget focus\n"), "focus=2\n");
  EXPECT_EQ(later, 1);
}

TEST_F(WorkerTest, AMessageIsShownWithoutItsKindDigitAndTaken) {
  program.g.mes = "1Пометка снята.";
  EXPECT_EQ(Run("wait idle\nshow Imes2\nshow labmes2\nget mes\n"),
            "Imes2.Visible=True\nlabmes2.Text=Внимание!\\nПометка снята.\nmes=\n");
}

TEST_F(WorkerTest, AFullDiskIsShownAsSuchWithItsFolder) {
  program.g.mes =
      "1Месяц не закрыт, открытый месяц остался прежним: Ошибка базы данных.\nI/O error during \"write\" operation "
      "for file \"/srv/base/DATA.FDB\"\n-Error while trying to write to file\n-No space left on device";
  EXPECT_EQ(Run("wait idle\nshow labmes2\n"),
            "labmes2.Text=Внимание!\\nМесяц не закрыт, открытый месяц остался прежним: недостаточно места на диске в "
            "папке /srv/base. Освободите место и повторите\n");
}

TEST_F(WorkerTest, ANewMessageBlinksThePanelAndReplacesTheShownOne) {
  program.g.mes = "1Первое";
  Run("wait idle\n");
  program.g.mes = "2Второе";
  Run("wait idle\n");
  EXPECT_EQ(NoticeChanges(), (std::vector<std::string>{"shown: Внимание!\nПервое", "hidden",
                                                       "shown: Внимание!\nВторое"}));
}

TEST_F(WorkerTest, MessagesDuringAJobAreShownAfterItAndOnlyTheNewest) {
  Gate gate;
  program.jobs.Register(2, [&] { gate.Arrive(); });
  program.jobs.HandOver("2");
  gate.WaitArrived();
  program.g.mes = "1Первое";
  program.g.mes = "1Второе";
  std::this_thread::sleep_for(50ms);  // several poll intervals: the ticker does not turn during a job
  driver.Settle();
  EXPECT_EQ(program.g.mes.Get(), "1Второе");
  EXPECT_TRUE(NoticeChanges().empty());
  gate.Open();
  Run("wait idle\n");
  EXPECT_EQ(NoticeChanges(), std::vector<std::string>{"shown: Внимание!\nВторое"});
}

class NoticeTimeTest : public WorkerTest {
 protected:
  NoticeTimeTest() : WorkerTest({10ms, 800ms, 60ms}) {}
};

TEST_F(NoticeTimeTest, TheNoticeStaysForItsTimeThenGoes) {
  program.g.mes = "1Готово";
  Run("wait idle\n");
  // The program's clock, which the driver moves on over the waits.
  const auto shown_at = tv::form::ProgramClock::Instance().Now();
  EXPECT_EQ(Run("wait 300\nshow Imes2\n"), "Imes2.Visible=True\n");
  // Hidden on the first turn after the notice time (0.8 s here, 15 s in the program).
  Run("wait 1200\n");
  EXPECT_EQ(Run("show Imes2\n"), "Imes2.Visible=False\n");
  EXPECT_GE(tv::form::ProgramClock::Instance().Now() - shown_at, 800ms);
  EXPECT_EQ(NoticeChanges(), (std::vector<std::string>{"shown: Внимание!\nГотово", "hidden"}));
}

TEST_F(NoticeTimeTest, NotesOfOnePieceOfWorkAreShownInTurnAndKeptInTheMemo) {
  program.PostNotes({"1Срок поверки прибора учета до 20.03.2024\n", "1Нет тарифа 99.", "1Третья заметка."});
  Run("wait idle\n");
  EXPECT_EQ(NoticeChanges(), std::vector<std::string>{"shown: Внимание!\nСрок поверки прибора учета до 20.03.2024\n"});
  const std::vector<std::string>& memo = program.form.Memo1.Lines();
  EXPECT_EQ(memo, (std::vector<std::string>{"Срок поверки прибора учета до 20.03.2024", "Нет тарифа 99.",
                                            "Третья заметка."}));
  // Each next note once the one before has had its notice time (0.8 s here).
  for (int i = 0; i < 100 && NoticeChanges().size() < 5; ++i) Run("wait 50\n");
  std::vector<std::string> changes = NoticeChanges();
  changes.resize(std::min<size_t>(changes.size(), 5));
  EXPECT_EQ(changes, (std::vector<std::string>{"shown: Внимание!\nСрок поверки прибора учета до 20.03.2024\n",
                                               "hidden", "shown: Внимание!\nНет тарифа 99.", "hidden",
                                               "shown: Внимание!\nТретья заметка."}));
}

TEST(WorkerTimings, TheProgramsDefaults) {
  WorkerTimings t;
  EXPECT_EQ(t.poll, 300ms);
  EXPECT_EQ(t.notice, 15000ms);
  EXPECT_EQ(t.blink, 200ms);
}

}  // namespace
}  // namespace tv::app::test
