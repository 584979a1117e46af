// The message-board feed, the operator line and the spoken queue on one workstation: rows shown strictly by
// id, other users' ordinary rows spoken, nothing read while a job runs, and the line posted with the id the
// feed waits for.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "login_fixture.h"
#include "worker/month/month_tables.h"

namespace tv::login::test {
namespace {

class BoardFeed : public LoginTest {
 protected:
  // Logged in as the cashier on an empty board: the greeting is row 2, the feed waits for 3.
  void SetUp() override {
    Start();
    LogIn(kCashierPassword);
    station->Spoken();
    lines_seen_ = Memo().size();
  }

  const std::vector<std::string>& Memo() { return station->program.form.Memo1.Lines(); }
  void Post(int id, Value polz, Value text, Value ls = Value::Null(), Value summ = Value::Null(),
            Value tim = Value::Null()) {
    Messages().Execute({"insert into stopi0325 (id, polz, text, ls, summ, tim) values (?, ?, ?, ?, ?, ?)",
                        {id, polz, text, ls, summ, tim}});
  }
  // Waits for n more memo lines than were seen; the new lines.
  std::vector<std::string> NewLines(size_t n) {
    EXPECT_TRUE(station->WaitFor([&] { return Memo().size() >= lines_seen_ + n; })) << "memo: " << Memo().size();
    std::vector<std::string> fresh(Memo().begin() + static_cast<std::ptrdiff_t>(lines_seen_), Memo().end());
    lines_seen_ = Memo().size();
    return fresh;
  }
  // Lets the feed poll several times.
  void SeveralPolls() { station->driver.Wait(std::chrono::milliseconds(200)); }

  size_t lines_seen_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(BoardFeed, AnotherUsersLineIsShownAndSpoken) {
  EXPECT_EQ(Memo().size(), 2u);  // the greeting
  Post(3, "Петров", "Обед в час");
  EXPECT_EQ(NewLines(2), (Lines{"Петров", "Обед в час"}));
  EXPECT_EQ(station->Spoken(), Lines{"Обед в час"});
  EXPECT_EQ(Run("get smsGolos\nget idsms\n"), "smsGolos=\nidsms=4\n");
}

TEST_F(BoardFeed, OwnRowsAccountRowsAndBlankTextsAreShownButNotSpoken) {
  Post(3, "Иванова", "Своё");
  Post(4, "Касса", "оплата", "10234", "150.00");
  Post(5, "Петров", " ", Value::Null(), Value::Null(), "09:00:00");
  EXPECT_EQ(NewLines(6), (Lines{"Иванова", "Своё", "Касса", "10234 оплата 150.00", "Петров", " 09:00:00"}));
  EXPECT_TRUE(station->Spoken().empty());
}

TEST_F(BoardFeed, AMissingIdKeepsTheFeedWaitingOnIt) {
  Post(4, "Петров", "четвёртая");
  SeveralPolls();
  EXPECT_EQ(Memo().size(), lines_seen_);
  Post(3, "Петров", "третья");
  EXPECT_EQ(NewLines(4), (Lines{"Петров", "третья", "Петров", "четвёртая"}));
}

TEST_F(BoardFeed, NothingIsReadWhileAJobIsPendingOrRunning) {
  std::atomic<bool> release{false};
  station->program.jobs.Register(30, [&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  station->program.jobs.HandOver("30");
  Post(3, "Петров", "во время работы");
  SeveralPolls();
  EXPECT_EQ(Memo().size(), lines_seen_);
  release = true;
  EXPECT_EQ(NewLines(2), (Lines{"Петров", "во время работы"}));
}

TEST_F(BoardFeed, TheOperatorLinePostsWithTheIdTheFeedWaitsFor) {
  EXPECT_EQ(Run("type Совещание в 15:00\nkey Enter\nshow Edit2\n"), "Edit2.Text=\n");
  EXPECT_EQ(Rows(Messages(), "select id, polz, text, tim from stopi0325 where id=3"),
            Lines{"3|Иванова|Совещание в 15:00|\\N"});
  EXPECT_EQ(NewLines(2), (Lines{"Иванова", "Совещание в 15:00"}));
  EXPECT_TRUE(station->Spoken().empty());
  EXPECT_EQ(Run("get focus\n"), "focus=1\n");  // Enter with text in the line opened no menu
}

TEST_F(BoardFeed, EnterOnAnEmptyLinePostsNothing) {
  Run("key Enter\nkey Enter\n");
  EXPECT_EQ(Rows(Messages(), "select count(*) from stopi0325"), Lines{"1"});
}

TEST_F(BoardFeed, TwoLinesBeforeTheFeedReadsTheFirstGetTwoIds) {
  std::atomic<bool> release{false};
  station->program.jobs.Register(30, [&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  station->program.jobs.HandOver("30");  // the feed stands still meanwhile
  Run("type первая\nkey Enter\ntype вторая\nkey Enter\n");
  Post(5, "Петров", "третья");  // and another workstation's line right after
  EXPECT_EQ(Rows(Messages(), "select id, text from stopi0325 where id > 2 order by id"),
            (Lines{"3|первая", "4|вторая", "5|третья"}));
  release = true;
  EXPECT_EQ(NewLines(6), (Lines{"Иванова", "первая", "Иванова", "вторая", "Петров", "третья"}));
}

TEST_F(BoardFeed, TheLineHoldsWhatTheBoardsColumnHolds) {
  std::string typed;
  for (int i = 0; i < 150; ++i) typed += i % 10 == 9 ? "ж" : "x";
  const std::string kept = typed.substr(0, 90 + 10 * std::string("ж").size());  // 100 characters
  EXPECT_EQ(Run("type " + typed + "\nshow Edit2\nkey Enter\nshow Edit2\n"), "Edit2.Text=" + kept + "\nEdit2.Text=\n");
  EXPECT_EQ(Rows(Messages(), "select text from stopi0325 where id=3"), Lines{kept});
  EXPECT_TRUE(station->program.g.mes.TakePosted().empty());
}

TEST_F(BoardFeed, AFailingPostKeepsTheLineAndTellsWhy) {
  // An open month whose board the message database lacks.
  Main().Execute({"insert into period (id, per) values (9, 'k0125')", {}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("type Обед\nkey Enter\nshow Edit2\n"), "Edit2.Text=Обед\n");
  const std::string logged = testing::internal::GetCapturedStderr();
  const auto posted = station->program.g.mes.TakePosted();
  ASSERT_FALSE(posted.empty());
  // The message line and the board say what failed in words; the database's text, naming the table, goes to
  // standard error.
  EXPECT_EQ(posted.back(), "1Ошибка базы данных.");
  EXPECT_EQ(station->program.form.Memo1.Text().find("STOPI0125"), std::string::npos) << station->program.form.Memo1.Text();
  EXPECT_NE(logged.find("STOPI0125"), std::string::npos) << logged;
}

TEST_F(BoardFeed, ALineWhileAnOlderMonthIsSelectedGoesToThatMonthsBoard) {
  auto run_main = [this](const sql::Statement& s) { Main().Execute(s); };
  auto run_messages = [this](const sql::Statement& s) { Messages().Execute(s); };
  worker::CreateMonthTables(data::PeriodCode::Require("k0225"), 0, worker::DogWidth::MonthClosing, run_main,
                            run_messages);
  MemTable& periods = station->program.tables.PERIODMemTable;
  {
    auto hold = periods.Hold();
    periods.Append();
    periods.FieldByName("id").Set(0);
    periods.FieldByName("per").Set("k0225");
    periods.Post();
    ASSERT_TRUE(periods.Locate("per", {Value("k0225")}));
  }
  Run("type в феврале\nkey Enter\n");
  EXPECT_EQ(Rows(Messages(), "select id, text from stopi0225"), Lines{"3|в феврале"});
  SeveralPolls();
  EXPECT_EQ(Memo().size(), lines_seen_);  // the feed follows March only
}

}  // namespace
}  // namespace tv::login::test
