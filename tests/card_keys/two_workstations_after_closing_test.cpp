// What a workstation that logged in before another one closed the month does after the closing: the SMS
// notice run reads and stamps the open month, stopping in words when the closing comes while it sends, and
// the re-indexing works on the new month and says so when it ends.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/login/reference_loader.h"
#include "notify/install.h"
#include "notify/notice_run.h"
#include "support/fake_http_server.h"
#include "two_stations.h"
#include "worker/jobs/job_list.h"

namespace tv::cards::test {
namespace {

namespace chr = std::chrono;

class AfterAClosingElsewhere : public TwoStations {
 protected:
  AfterAClosingElsewhere() : TwoStations([](program::Program& p, dispatch::Dispatcher&) { notify::Install(p); }) {
    // Two debtors with phones, the debt notices on and a gateway of the test's own.
    Sql("update sms set log = 'login', pas = 'secret', st = '0100'");
    Sql("update last set dolgsms = '1000'");
    Sql("update kart0325 set saldo = 5000, n_tel = '9001111111', data_o = '' where ID = '1'");
    Sql("update kart0325 set saldo = 6000, n_tel = '9002222222', data_o = '' where ID = '2'");
    gateway.SetHandler([this](const tv::test::HttpRequest& r) {
      if (r.path == "/sys/balance.php") return tv::test::HttpReply{200, "100.00"};
      sent.push_back(r.Query("phones") + " " + r.Query("mes"));
      return tv::test::HttpReply{200, "OK - 1 SMS, ID - 1"};
    });
  }
  void SetUp() override { ASSERT_TRUE(login::sprav2(*b->program)); }

  // B's run on Wednesday 12 March 2025 at 10:00; on_wait is called at each of its waits.
  notify::NoticeRunResult RunOnB(std::function<void()> on_wait = {}) {
    notify::NoticeRunSetup setup;
    setup.gateway = gateway.BaseUrl();
    // Long enough for a closing the gateway runs before it answers.
    setup.timeouts = {chr::seconds(5), chr::seconds(120)};
    setup.now = [] {
      return chr::time_point_cast<chr::milliseconds>(chr::local_days{chr::year{2025} / 3 / 12} + chr::hours{10});
    };
    setup.sleep = [on_wait](std::stop_token, chr::milliseconds) {
      if (on_wait) on_wait();
      return true;
    };
    return notify::smsvois(*b->program, {}, setup);
  }

  tv::test::FakeHttpServer gateway;
  std::vector<std::string> sent;
};

TEST_F(AfterAClosingElsewhere, ARunAfterAClosingElsewhereSendsAndStampsTheOpenMonth) {
  CloseMonthElsewhere();
  // The closing carried the balances of the accounts' rows; April's own are these.
  Sql("update kart0425 set saldo = 7000.5 where ID = '1'");
  Sql("update kart0425 set saldo = 8000 where ID = '2'");
  const notify::NoticeRunResult r = RunOnB();
  EXPECT_EQ(r.debt, 2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE((sent[0] + sent[1]).find("7000,50"), std::string::npos) << sent[0] << sent[1];
  EXPECT_NE((sent[0] + sent[1]).find("8000,00"), std::string::npos) << sent[0] << sent[1];
  EXPECT_EQ(One("select data_o from kart0425 where ID = '1'"), ",0425,,");
  EXPECT_EQ(One("select coalesce(data_o, '') from kart0325 where ID = '1'"), "");
}

// A closing on another workstation while the run sends: the run stops there, says so with what it sent, and
// the notice it sent stays stamped.
TEST_F(AfterAClosingElsewhere, AClosingMetOnItsWayStopsTheRunInWords) {
  bool closed = false;
  const notify::NoticeRunResult r = RunOnB([&] {
    if (sent.size() == 1 && !closed) {
      CloseMonthElsewhere();
      closed = true;
    }
  });
  EXPECT_TRUE(r.month_closed);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(b->Run("messages\n"), std::string("1") + notify::kNoticeRunMonthClosed + "1.\n");
  EXPECT_EQ(One("select count(*) from kart0325 where data_o = ',0325,,'"), "1");
  EXPECT_EQ(One("select count(*) from kart0425 where data_o like '%0425%'"), "0");
}

// A closing on another workstation while the gateway takes a notice: the run confirms the notice where its
// account's row now lives, the new month, and stops in words.
TEST_F(AfterAClosingElsewhere, ANoticeTakenWhileTheMonthClosesIsConfirmedInTheNewMonth) {
  gateway.SetHandler([this](const tv::test::HttpRequest& r) {
    if (r.path == "/sys/balance.php") return tv::test::HttpReply{200, "100.00"};
    sent.push_back(r.Query("phones") + " " + r.Query("mes"));
    if (sent.size() == 1) CloseMonthElsewhere();
    return tv::test::HttpReply{200, "OK - 1 SMS, ID - 1"};
  });
  const notify::NoticeRunResult r = RunOnB();
  EXPECT_TRUE(r.month_closed);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(b->Run("messages\n"), std::string("1") + notify::kNoticeRunMonthClosed + "1.\n");
  EXPECT_EQ(One("select count(*) from kart0425 where data_o = ',0325,,'"), "1");
  EXPECT_EQ(One("select count(*) from kart0425 where data_o like '%?%'"), "0");
  // The closed month keeps the stamp as the closing found it: it takes no writes any more.
  EXPECT_EQ(One("select count(*) from kart0325 where data_o = ',0325?,,'"), "1");
}

TEST_F(AfterAClosingElsewhere, TheReindexingWorksOnTheNewMonthAndSaysSoWhenItEnds) {
  CloseMonthElsewhere();
  Sql("update kart0425 set udob = '' where ID = '1'");
  jobs::Reindexing(*b->program);
  const std::string told = b->Run("messages\n");
  EXPECT_EQ(told.rfind("1Индексация выполнена: месяц 04.2025, лицевых счетов 2.", 0), 0u) << told;
  EXPECT_NE(One("select udob from kart0425 where ID = '1'"), "");
}

}  // namespace
}  // namespace tv::cards::test
