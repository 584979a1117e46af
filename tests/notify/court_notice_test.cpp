// The court notice against a gateway of the test's own: the checks in their order and what each stops,
// the recipient number, every value of both requests arriving as it was, and a gateway that hangs,
// answers an error or answers no amount.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "notify/court_notice.h"
#include "support/fake_http_server.h"

namespace tv::notify::test {
namespace {

using tv::test::FakeHttpServer;
using tv::test::FormFields;
using tv::test::HttpReply;
using tv::test::HttpRequest;

// Short enough that a hanging gateway fails well inside the 5-second bound checked below.
constexpr tv::net::HttpTimeouts kShort{std::chrono::milliseconds(500), std::chrono::milliseconds(800)};

// A gateway that answers the balance query with `balance` and takes every message.
class CourtNotice : public ::testing::Test {
 protected:
  // 100.5 is above the balance limit, so by default the balance check passes.
  void SetUp() override { SetBalance("100.5"); }
  void SetBalance(const std::string& balance, int status = 200) {
    // Captures by value, so a later SetBalance replaces the whole handler; anything other than the
    // balance path is treated as a send and accepted.
    gateway.SetHandler([balance, status](const HttpRequest& r) {
      if (r.path == "/sys/balance.php") return HttpReply{status, balance};
      return HttpReply{200, "OK"};
    });
  }
  // The default saldo of 1234.5 appears in the message as "1234,50": two decimals, with a comma.
  CourtNoticeOutcome Send(const SmsSettings& settings, const std::string& n_tel, double saldo = 1234.5) {
    return SendCourtNotice(gateway.BaseUrl(), settings, {n_tel, saldo}, "Юрист", "Петрова", kShort);
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const HttpRequest& r : gateway.Requests()) paths.push_back(r.path);
    return paths;
  }

  FakeHttpServer gateway;
  const SmsSettings on{"login", "secret", "0010"};
};

// The number 89001234567 keeps its last ten characters, 9001234567, and gets a leading 7. The
// balance query sends only login and psw, while the send carries all four fields.
TEST_F(CourtNotice, SentToSevenAndTheLastTenCharactersWithTheBalanceAndTheSender) {
  EXPECT_EQ(Send(on, "89001234567"), CourtNoticeOutcome::Sent);
  const auto requests = gateway.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/sys/balance.php");
  EXPECT_EQ(requests[0].query, (FormFields{{"login", "login"}, {"psw", "secret"}}));
  EXPECT_EQ(requests[1].path, "/sys/send.php");
  EXPECT_EQ(requests[1].query,
            (FormFields{{"login", "login"},
                        {"psw", "secret"},
                        {"phones", "79001234567"},
                        {"mes", "Завершена подготовка документов для передачи в суд на сумму 1234,50. Юрист Петрова"}}));
}

// Cases show the check order: settings (login and the switch string), then the phone's presence,
// both before any request; next the balance query and a limit that rejects 10 and below; only then
// the phone's length. So a nine-character phone still costs one balance query.
TEST_F(CourtNotice, EachCheckStopsTheNoticeInItsTurn) {
  struct Case {
    const char* what;
    SmsSettings settings;
    std::string n_tel;
    std::string balance;
    CourtNoticeOutcome outcome;
    std::vector<std::string> paths;
  };
  const std::vector<std::string> none, balance = {"/sys/balance.php"},
                                       both = {"/sys/balance.php", "/sys/send.php"};
  const Case cases[] = {
      {"no login", {"", "secret", "1111"}, "9001234567", "100", CourtNoticeOutcome::Off, none},
      {"court switch off", {"login", "secret", "1101"}, "9001234567", "100", CourtNoticeOutcome::Off, none},
      {"switches too short", {"login", "secret", "11"}, "9001234567", "100", CourtNoticeOutcome::Off, none},
      {"no phone", on, "", "100", CourtNoticeOutcome::NoPhone, none},
      {"balance of exactly 10", on, "9001234567", "10", CourtNoticeOutcome::LowBalance, balance},
      {"balance of 10 with a comma", on, "9001234567", "10,00", CourtNoticeOutcome::LowBalance, balance},
      {"negative balance", on, "9001234567", "-3.5", CourtNoticeOutcome::LowBalance, balance},
      {"nine-character phone", on, "900123456", "100", CourtNoticeOutcome::ShortPhone, balance},
      {"ten roubles and a kopeck", on, "9001234567", "10.01\r\n", CourtNoticeOutcome::Sent, both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case, so the recorded paths belong to that case alone.
    FakeHttpServer fresh;
    fresh.SetHandler([&c](const HttpRequest& r) {
      return r.path == "/sys/balance.php" ? HttpReply{200, c.balance} : HttpReply{200, "OK"};
    });
    // The saldo is 0 in every case, yet the last case is sent, so the saldo plays no part in these
    // checks.
    EXPECT_EQ(SendCourtNotice(fresh.BaseUrl(), c.settings, {c.n_tel, 0}, "", "", kShort), c.outcome);
    std::vector<std::string> paths;
    for (const HttpRequest& r : fresh.Requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, c.paths);
  }
}

TEST_F(CourtNotice, RecipientIsSevenAndTheLastTenCharactersAsTheyStand) {
  EXPECT_EQ(RecipientNumber("89001234567"), "79001234567");
  EXPECT_EQ(RecipientNumber("9001234567"), "79001234567");
  // The last ten characters of "+7 900 123-45-67" are " 123-45-67", space included, so no digits
  // are picked out.
  EXPECT_EQ(RecipientNumber("+7 900 123-45-67"), "7 123-45-67");
  EXPECT_EQ(RecipientNumber("тел9001234567"), "79001234567");
  // The string has ten characters but 13 bytes in UTF-8, so it is kept whole and just gets the 7
  // in front.
  EXPECT_EQ(RecipientNumber("тел. 90012"), "7тел. 90012");  // ten characters, not ten bytes
  EXPECT_EQ(RecipientNumber("900123456"), std::nullopt);
}

TEST_F(CourtNotice, EveryValueReachesTheGatewayAsItWas) {
  // Login, password and signature hold &, =, + and % so the test can check that query encoding
  // survives the round trip.
  const SmsSettings odd{"вода&co=1", "p+w d=%", "0010"};
  EXPECT_EQ(SendCourtNotice(gateway.BaseUrl(), odd, {"89001234567", 5}, "Юрист & К°", "Иванов+Петров=", kShort),
            CourtNoticeOutcome::Sent);
  const auto requests = gateway.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, (FormFields{{"login", "вода&co=1"}, {"psw", "p+w d=%"}}));
  EXPECT_EQ(requests[1].query,
            (FormFields{{"login", "вода&co=1"},
                        {"psw", "p+w d=%"},
                        {"phones", "79001234567"},
                        {"mes", "Завершена подготовка документов для передачи в суд на сумму 5,00. Юрист & К° "
                                "Иванов+Петров="}}));
}

// The first request, the balance query, hangs, so the send path is never reached.
TEST_F(CourtNotice, AGatewayThatHangsTimesOutWithoutSending) {
  gateway.SetHandler([](const HttpRequest&) {
    HttpReply reply;
    reply.hang = true;
    return reply;
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    Send(on, "89001234567");
    FAIL() << "no timeout";
  } catch (const tv::net::HttpError& e) {
    EXPECT_EQ(e.GetKind(), tv::net::HttpError::Kind::Timeout);
    // The timeout message names the URL without its query, so the password does not appear.
    EXPECT_EQ(std::string(e.what()), "Нет ответа от " + gateway.BaseUrl() + "/sys/balance.php за отведённое время");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Paths(), std::vector<std::string>{"/sys/balance.php"});
}

// A 503 on the balance query throws with that status. A balance of 50 followed by a 500 on the
// send throws too, after both requests.
TEST_F(CourtNotice, ErrorsOfEitherRequestReachTheCallerWithoutThePassword) {
  SetBalance("down", 503);
  try {
    Send(on, "89001234567");
    FAIL() << "no error";
  } catch (const tv::net::HttpError& e) {
    EXPECT_EQ(e.Status(), 503);
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
  gateway.SetHandler([](const HttpRequest& r) {
    return r.path == "/sys/balance.php" ? HttpReply{200, "50"} : HttpReply{500, "no"};
  });
  EXPECT_THROW(Send(on, "89001234567"), tv::net::HttpError);
  // Paths accumulate over both attempts on the one fixture gateway: the first stops after the
  // balance query, the second reaches the send.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/sys/balance.php", "/sys/balance.php", "/sys/send.php"}));
}

// A text that is no amount, or an empty one, throws BalanceUnreadable after the balance query and
// before any send.
TEST_F(CourtNotice, ABalanceAnswerThatIsNoAmountSendsNothingAndQuotesTheAnswer) {
  SetBalance("ERROR: wrong login");
  try {
    Send(on, "89001234567");
    FAIL() << "read as an amount";
  } catch (const BalanceUnreadable& e) {
    EXPECT_EQ(std::string(e.what()), "шлюз СМС вместо баланса ответил: ERROR: wrong login");
  }
  SetBalance("");
  EXPECT_THROW(Send(on, "89001234567"), BalanceUnreadable);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/sys/balance.php", "/sys/balance.php"}));
}

// Surrounding whitespace is trimmed and either decimal separator is accepted, but exponents,
// infinities, NaN, trailing letters and a second separator are rejected.
TEST(BalanceAnswer, ReadsAPointOrACommaAndNothingElse) {
  EXPECT_EQ(ParseBalance("123.45\n"), 123.45);
  EXPECT_EQ(ParseBalance(" 7,5 "), 7.5);
  EXPECT_EQ(ParseBalance("10"), 10);
  for (const char* bad : {"", "abc", "12abc", "1.2.3", "inf", "nan", "1e3"}) EXPECT_EQ(ParseBalance(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tv::notify::test
