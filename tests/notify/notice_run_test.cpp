// The SMS notice run against a gateway of the test's own and a real database: what is sent, to whom, with
// which text, what is stamped in the accounts, and when the run waits, passes over or stops.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "notice_fixture.h"
#include "notify/month_stamps.h"
#include "notify/open_tasks.h"
#include "platform/form/thread_set.h"

namespace tv::notify::test {
namespace {

namespace chr = std::chrono;

const std::string kAdr = "п. Сосновка, ул. Лесная, д. 1";

std::string Debt(const std::string& date, const std::string& amount, const std::string& adr = kAdr) {
  return "Сообщаем Вам о сумме долга на " + date + "г. по адресу: " + adr + " в размере " + amount + ".";
}

TEST(MonthStamps, TheSlotOfTheKindTakesTheRunMonth) {
  struct Case {
    const char* data_o;
    StampSlot slot;
    std::optional<std::string> stamps;
  } cases[] = {
      {"", StampSlot::Debt, ",1025,,"},
      {"", StampSlot::Verification, ",,,1025"},
      {"", StampSlot::Readings, "1025,,,"},
      {",1025,,", StampSlot::Debt, std::nullopt},
      {",1025,,0925", StampSlot::Verification, ",1025,,1025"},
      {",1025?,,", StampSlot::Debt, std::nullopt},  // begun and never confirmed: not again
      {",0925?,,", StampSlot::Debt, ",1025,,"},
      {"0925,0925,,0925", StampSlot::Debt, "0925,1025,,0925"},
      {"0825", StampSlot::Debt, "0825,1025,,"},  // missing slots are added
      {"1025,,,", StampSlot::Readings, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_o);
    EXPECT_EQ(StampFor(c.data_o, c.slot, "1025", "0925"), c.stamps);
  }
}

TEST(SendingWindow, WeekdayMorningsFromNineToNoon) {
  EXPECT_TRUE(InSendingWindow(At(2025, 10, 15, 9)));
  EXPECT_TRUE(InSendingWindow(At(2025, 10, 15, 11, 59)));
  EXPECT_FALSE(InSendingWindow(At(2025, 10, 15, 8, 59)));
  EXPECT_FALSE(InSendingWindow(At(2025, 10, 15, 12)));
  EXPECT_FALSE(InSendingWindow(At(2025, 10, 18, 10)));  // Saturday
  EXPECT_FALSE(InSendingWindow(At(2025, 10, 19, 10)));  // Sunday
  EXPECT_TRUE(InSendingWindow(At(2025, 10, 17, 11)));   // Friday
}

class NoticeRun : public ::testing::Test {
 protected:
  NoticeFixture f;
};

TEST_F(NoticeRun, DebtNoticesOnWednesdayTheFifteenthAtTen) {
  f.AddAccounts({
      {"1", "8 (900) 123-45-67", kAdr, 5000.5, "", ""},           // sent, to its digits
      {"2", "9002222222", kAdr, 5000, "", ",1025,,"},             // stamped this month already
      {"3", "9003333333", kAdr, 3000, "", ""},                    // not above the threshold
      {"4", "", kAdr, 9000, "", ""},                              // no phone
      {"5", "900555555", kAdr, 9000, "", ""},                     // nine digits
      {"6", "79006666666", "ул. Речная & Ко", 4000, "", "0925,0925,,0925"},
      {"7", "9007777777", kAdr, 5000, "", ""},                    // pays after login
      {"8", "9008888888", kAdr, 5000, "", ""},                    // pays part after login
  });
  f.Login();
  f.SetSaldo("7", 200);
  f.SetSaldo("8", 3500);
  // A card moved to another month while the run waits changes nothing of what it sends or stamps.
  bool moved = false;
  const NoticeRunResult r = f.Run(At(2025, 10, 15, 10), [&] {
    if (!moved) f.P().g.dn = f.P().g.dn - 31;
    moved = true;
  });
  EXPECT_EQ(r.debt, 3);
  EXPECT_EQ(f.Sent(), (std::vector<SentSms>{{"79001234567", Debt("15.10.2025", "5000,50")},
                                            {"79006666666", Debt("15.10.2025", "4000,00", "ул. Речная & Ко")},
                                            {"79008888888", Debt("15.10.2025", "3500,00")}}));
  EXPECT_EQ(f.DataO("1"), ",1025,,");
  EXPECT_EQ(f.DataO("2"), ",1025,,");
  EXPECT_EQ(f.DataO("3"), "");
  EXPECT_EQ(f.DataO("6"), "0925,1025,,0925");
  EXPECT_EQ(f.DataO("7"), "");
  EXPECT_EQ(f.DataO("8"), ",1025,,");
  // The run waited 10 seconds between the sections and found nothing to do in them on the 15th.
  EXPECT_GE(f.Clock() - At(2025, 10, 15, 10), chr::seconds(10));
}

TEST_F(NoticeRun, NoDebtNoticesOnTheTwentyFirstNorWithoutAThreshold) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  f.Login();
  EXPECT_EQ(f.Run(At(2025, 10, 21, 10)).debt, 0);
  f.SetThreshold("");
  f.Login();
  EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 0);
  EXPECT_TRUE(f.Sent().empty());
  EXPECT_EQ(f.DataO("1"), "");
}

TEST_F(NoticeRun, FridayEveningWaitsUntilMondayMorning) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  f.Login();
  f.Run(At(2025, 10, 17, 18));
  EXPECT_EQ(f.Sent(), (std::vector<SentSms>{{"79001111111", Debt("20.10.2025", "5000,00")}}));
}

TEST_F(NoticeRun, AGatewayThatRefusesLeavesTheAccountUnstamped) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  f.Login();
  for (auto [status, body] : {std::pair{500, "down"}, {200, ""}, {200, "ERROR = 7 (cannot send)"}}) {
    SCOPED_TRACE(body);
    f.SetSendReply(status, body);
    EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 0);
    EXPECT_EQ(f.DataO("1"), "");
  }
  f.SetSendReply(200, "OK - 1 SMS");
  EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 1);
  EXPECT_EQ(f.DataO("1"), ",1025,,");
}

TEST_F(NoticeRun, TheBalanceFallingToTenEndsTheSending) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}, {"2", "9002222222", kAdr, 5000, "", ""}});
  f.AddMeters({{"1", "01.01.2020", "31.10.2025", "01.07.2025"}});
  f.SetSms("login", "1101");
  f.Login();
  f.SetBalance(11, 1);
  EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 1);
  EXPECT_EQ(f.Sent().size(), 1u);
  EXPECT_EQ(f.DataO("2"), "");
  f.SetBalance(10);
  f.SetSaldo("2", 5000);
  EXPECT_EQ(f.Run(At(2025, 10, 16, 10)).debt, 0);
  // The first run asks at its start, after its send and before each meter section, which then do not
  // start; the second ends after its first question.
  EXPECT_EQ(f.BalanceQueries(), 5);
}

TEST_F(NoticeRun, VerificationNoticesOnTheEighthOnePerAccount) {
  f.AddAccounts({
      {"1", "9001111111", kAdr, 0, "", ""},          // two meters due: one notice
      {"2", "9002222222", kAdr, 0, "", ",1025,,0925"},  // debt-stamped this month, verification still due
      {"3", "9003333333", kAdr, 0, "", ",,,1025"},    // verification stamped already
  });
  f.AddMeters({{"1", "01.01.2019", "31.10.2025", ""},
               {"1", "01.01.2019", "15.10.2025", ""},
               {"2", "01.01.2019", "01.10.2025", ""},
               {"3", "01.01.2019", "20.10.2025", ""},
               {"9", "01.01.2019", "20.10.2025", ""}});  // no such account
  f.SetSms("login", "0001");
  f.Login();
  const NoticeRunResult r = f.Run(At(2025, 10, 8, 9, 30));
  EXPECT_EQ(r.verification, 2);
  EXPECT_EQ(f.Sent(),
            (std::vector<SentSms>{{"79001111111", "Срок поверки прибора учета истекает 31.10.2025г. по адресу: " + kAdr + "."},
                                  {"79002222222", "Срок поверки прибора учета истекает 01.10.2025г. по адресу: " + kAdr + "."}}));
  EXPECT_EQ(f.DataO("1"), ",,,1025");
  EXPECT_EQ(f.DataO("2"), ",1025,,1025");
}

TEST_F(NoticeRun, ReadingsRequestsFromTheNinthWithTheController) {
  f.AddController(3, "Иванов И.И.", "8-900-000-00-03");
  f.AddAccounts({
      {"1", "9001111111", kAdr, 0, "3", ""},  // asked
      {"2", "9002222222", kAdr, 0, "3", ""},  // meter installed this month
      {"3", "9003333333", kAdr, 0, "", ""},   // no controller
      {"4", "9004444444", kAdr, 0, "3", ""},  // verification due as well: both notices in this run
      {"5", "9005555555", kAdr, 0, "3", ""},  // read in August: not three months ago
  });
  f.AddMeters({{"1", "01.01.2019", "01.01.2030", "20.07.2025"},
               {"2", "03.10.2025", "01.01.2030", "20.07.2025"},
               {"3", "01.01.2019", "01.01.2030", "20.07.2025"},
               {"4", "01.01.2019", "31.12.2025", "20.07.2025"},
               {"4", "01.01.2019", "09.10.2025", "01.09.2025"},
               {"5", "01.01.2019", "01.01.2030", "20.08.2025"}});
  f.SetSms("login", "1001");
  f.Login();
  const NoticeRunResult r = f.Run(At(2025, 10, 9, 11));
  EXPECT_EQ(r.verification, 1);
  EXPECT_EQ(r.readings, 2);
  const std::string ask = "Просим Вас предоставить показания прибора учета, зарегистрированного по адресу: ";
  EXPECT_EQ(f.Sent(), (std::vector<SentSms>{
                          {"79004444444", "Срок поверки прибора учета истекает 09.10.2025г. по адресу: " + kAdr + "."},
                          {"79001111111", ask + kAdr + ". Иванов И.И. 8-900-000-00-03"},
                          {"79004444444", ask + kAdr + ". Иванов И.И. 8-900-000-00-03"}}));
  EXPECT_EQ(f.DataO("1"), "1025,,,");
  EXPECT_EQ(f.DataO("4"), "1025,,,1025");
  // Everything owed was sent: the next run sends nothing more this month.
  EXPECT_EQ(f.Run(At(2025, 10, 10, 11)).readings, 0);
  EXPECT_EQ(f.Sent().size(), 3u);
}

// A debtor whose meter waits for its reading gets both notices from one run, each kind once in the month.
TEST_F(NoticeRun, ADebtorGetsItsReadingsRequestInTheSameRun) {
  f.AddController(3, "Иванов И.И.", "8-900-000-00-03");
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "3", ""}});
  f.AddMeters({{"1", "01.01.2019", "01.01.2030", "20.07.2025"}});
  f.Login();
  const NoticeRunResult r = f.Run(At(2025, 10, 15, 10));
  EXPECT_EQ(r.debt, 1);
  EXPECT_EQ(r.readings, 1);
  EXPECT_EQ(f.DataO("1"), "1025,1025,,");
  f.Login();
  f.Run(At(2025, 10, 16, 10));
  EXPECT_EQ(f.Sent().size(), 2u);
}

// A notice whose sending began and was never confirmed (the program stopped while the gateway had it) is
// not sent again by the next run, which names its account; other kinds and accounts go as usual.
TEST_F(NoticeRun, ANoticeNeverConfirmedIsNamedAndNotSentAgain) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ",1025?,,"},
                 {"2", "9002222222", kAdr, 5000, "", ",0925?,,"},  // an earlier month's: this month's goes
                 {"3", "9003333333", kAdr, 5000, "", ""}});
  f.Login();
  EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 2);
  EXPECT_EQ(f.Sent(), (std::vector<SentSms>{{"79002222222", Debt("15.10.2025", "5000,00")},
                                            {"79003333333", Debt("15.10.2025", "5000,00")}}));
  EXPECT_EQ(f.DataO("1"), ",1025?,,");
  EXPECT_EQ(f.DataO("2"), ",1025,,");
  EXPECT_EQ(f.P().g.mes.Get(), std::string("1") + kUnconfirmedNotices + "1");
}

// The stamp goes in before the message: while the gateway holds the request the account is stamped as not
// confirmed, and the gateway's answer confirms it.
TEST_F(NoticeRun, TheStampIsWrittenBeforeTheMessageGoes) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  f.Login();
  std::vector<std::string> seen;
  f.gateway.SetHandler([&](const tv::test::HttpRequest& r) {
    if (r.path == "/sys/balance.php") return tv::test::HttpReply{200, "100.00"};
    seen.push_back(f.DataO("1"));
    return tv::test::HttpReply{200, "OK - 1 SMS, ID - 1"};
  });
  EXPECT_EQ(f.Run(At(2025, 10, 15, 10)).debt, 1);
  EXPECT_EQ(seen, std::vector<std::string>{",1025?,,"});
  EXPECT_EQ(f.DataO("1"), ",1025,,");
}

TEST_F(NoticeRun, ShutdownWhileWaitingForTheWindowEndsTheRunAtOnce) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  f.Login();
  NoticeRunSetup setup;
  setup.gateway = f.gateway.BaseUrl();
  setup.now = [] { return At(2025, 10, 17, 18); };  // the clock stands: the window never opens
  std::atomic<bool> waiting{false};
  setup.sleep = [&](std::stop_token stop, chr::milliseconds d) {
    waiting = true;
    return form::SleepFor(stop, d);
  };
  NoticeRunResult result;
  std::jthread run([&](std::stop_token stop) { result = smsvois(f.P(), stop, setup); });
  while (!waiting) std::this_thread::yield();
  const auto asked = chr::steady_clock::now();
  run.request_stop();
  run.join();
  EXPECT_LT(chr::steady_clock::now() - asked, chr::seconds(1));
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(f.Sent().empty());
  EXPECT_EQ(f.DataO("1"), "");
}

TEST_F(NoticeRun, TheOpenTasksCounterStartsTheRunOnlyWithAGatewayLogin) {
  f.AddAccounts({{"1", "9001111111", kAdr, 5000, "", ""}});
  NoticeRunSetup setup;
  setup.gateway = f.gateway.BaseUrl();
  setup.now = [] { return At(2025, 10, 18, 10); };  // Saturday: the run waits until the program closes
  auto count = [&](const std::string& log) {
    f.SetSms(log, "1111");
    f.Login();
    {
      auto cursor = f.P().db.PassTable.Open({"select * from " + f.Table("kart"), {}});
      f.P().tables.KartMemTable.LoadFrom(*cursor);
    }
    Tarvo(f.P(), {}, setup);
  };
  count("");
  f.P().loop.RunPending();
  EXPECT_EQ(f.P().threads.Running(), 0);
  EXPECT_EQ(f.BalanceQueries(), 0);
  count("login");
  for (auto until = chr::steady_clock::now() + chr::seconds(60); f.BalanceQueries() == 0 && chr::steady_clock::now() < until;)
    std::this_thread::sleep_for(chr::milliseconds(10));
  EXPECT_EQ(f.BalanceQueries(), 1);
  EXPECT_EQ(f.P().threads.Running(), 1);
  f.P().threads.StopAll();  // as closing the program does: the waiting run ends at once
  EXPECT_TRUE(f.Sent().empty());
}

}  // namespace
}  // namespace tv::notify::test
