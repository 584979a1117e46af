/*
 * Checks the HTTP client against a local fake server that records each request and answers as each
 * test tells it. GET and POST must carry awkward parameter values and bodies unchanged. Failures
 * must come back as an HttpError of the right kind, naming the site but never the query string.
 * The tests also cover a server that hangs, a port where nothing listens, answers past the size
 * cap, the library's own wording kept in the log, and schemes other than http and https.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/http_client.h"
#include "support/fake_http_server.h"
#include "support/owned_port.h"

namespace tv::net {
namespace {

using test::FakeHttpServer;
using test::HttpReply;
using test::HttpRequest;

// Values a gateway's login, password and message text can hold.
const QueryParams kAwkward = {{"login", "ООО \"Вода & Co\""}, {"psw", "p+w=1&x"}, {"phones", "79001234567"},
                              {"mes", "Долг 1 200,50 руб. 100% + пеня; a=b&c"}, {"empty", ""}};

// Turns the parameters into the fake server's field type, so a request's parsed query or decoded
// form body can be compared whole with what was sent.
test::FormFields Fields(const QueryParams& params) { return test::FormFields(params.begin(), params.end()); }

// kAwkward holds quotes, ampersands, plus, equals, percent, semicolons, Cyrillic text and an empty
// value, so any missed or doubled escaping in BuildUrl would change at least one field.
TEST(HttpClient, GetCarriesEveryParameterIntact) {
  FakeHttpServer server([](const HttpRequest&) { return HttpReply{200, "1234.56"}; });
  HttpResponse r = HttpClient().Get(BuildUrl(server.BaseUrl() + "/sys/send.php", kAwkward));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "1234.56");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/sys/send.php");
  EXPECT_EQ(requests[0].query, Fields(kAwkward));
}

TEST(HttpClient, PostCarriesItsBodyAndType) {
  FakeHttpServer server([](const HttpRequest& q) { return HttpReply{200, "got " + std::to_string(q.body.size())}; });
  HttpClient client;
  HttpResponse form = client.PostForm(server.BaseUrl() + "/form", kAwkward);
  std::string json = "{\"text\": \"Привет\"}" + std::string(5000, ' ');  // long enough for an Expect: 100-continue
  HttpResponse raw = client.Post(server.BaseUrl() + "/raw", json, "application/json");
  // The server answers with the byte count of the body it received, so this shows the whole padded
  // body arrived, Cyrillic bytes included.
  EXPECT_EQ(raw.body, "got " + std::to_string(json.size()));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(test::DecodeForm(requests[0].body), Fields(kAwkward));
  EXPECT_EQ(requests[1].headers["content-type"], "application/json");
  EXPECT_EQ(requests[1].body, json);
}

// Failures are told by kind, with the site but never the query, where the gateway's password travels.
void ExpectFailure(const std::function<void()>& request, HttpError::Kind kind, const std::string& in_message) {
  // Each URL passed here holds "secret" only in its query, so finding that word in the message
  // would mean the query leaked into it.
  try {
    request();
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.GetKind(), kind) << e.what();
    EXPECT_NE(std::string(e.what()).find(in_message), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
}

TEST(HttpClient, AServerErrorIsReportedWithItsStatusAndBody) {
  FakeHttpServer server([](const HttpRequest&) { return HttpReply{500, "database is down"}; });
  std::string url = server.BaseUrl() + "/sys/balance.php?login=l&psw=secret";
  ExpectFailure([&] { HttpClient().Get(url); }, HttpError::Kind::Status, "500");
  // The request is made again to read the status and body the error carries, which ExpectFailure
  // does not check.
  try {
    HttpClient().Get(url);
  } catch (const HttpError& e) {
    EXPECT_EQ(e.Status(), 500);
    EXPECT_EQ(e.Body(), "database is down");
    EXPECT_NE(std::string(e.what()).find("/sys/balance.php"), std::string::npos) << e.what();
  }
}

TEST(HttpClient, AServerThatNeverAnswersTimesOutInBoundedTime) {
  FakeHttpServer server([](const HttpRequest&) { return HttpReply{.hang = true}; });
  // With both durations this short, the hung request must end as a timeout well inside the
  // five-second bound checked below.
  HttpClient client({std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
  auto start = std::chrono::steady_clock::now();
  ExpectFailure([&] { client.Get(server.BaseUrl() + "/sys/balance.php?psw=secret"); }, HttpError::Kind::Timeout, "127.0.0.1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(server.Requests().size(), 1u) << "the request reached the server before it hung";
}

TEST(HttpClient, ARefusedConnectionIsReported) {
  const test::ReservedPort closed;  // nothing listens on it
  std::string url = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/sys/send.php?psw=secret";
  ExpectFailure([&] { HttpClient().Get(url); }, HttpError::Kind::Connection, "Нет соединения");
}

// A gigabyte's answer is stopped at the cap, whether its length is declared ahead or it just keeps coming,
// and so is a failure's body; the operator reads the cap in words. An answer of the cap itself is taken.
TEST(HttpClient, AnAnswerPastTheCapIsStoppedInWords) {
  // A 1 GiB filler lies far past the cap. The three cases send it with its length declared ahead,
  // as an undeclared stream, and behind a 500 status, and each must stop as TooLarge.
  constexpr std::uint64_t kGigabyte = 1ULL << 30;
  struct Case {
    const char* what;
    HttpReply reply;
  } cases[] = {
      {"declared", HttpReply{.body = "[", .filler = kGigabyte}},
      {"endless", HttpReply{.body = "[", .filler = kGigabyte, .filler_declared = false}},
      {"error status", HttpReply{.status = 500, .body = "[", .filler = kGigabyte, .filler_declared = false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHttpServer server([&c](const HttpRequest&) { return c.reply; });
    ExpectFailure([&] { HttpClient().Get(server.BaseUrl() + "/api?psw=secret"); }, HttpError::Kind::TooLarge,
                  "Ответ от http://127.0.0.1:" + std::to_string(server.Port()) + "/api больше 16 МБ и не принят");
  }
  // A body of exactly kLargestReply bytes must come back whole, so the cap refuses only answers
  // longer than itself.
  FakeHttpServer whole([](const HttpRequest&) { return HttpReply{.body = "", .filler = kLargestReply}; });
  EXPECT_EQ(HttpClient().Get(whole.BaseUrl()).body.size(), kLargestReply);
}

// What the library says goes to the log; the operator's message is in words of its own.
TEST(HttpClient, TheLibrarysWordsStayInTheLog) {
  const test::ReservedPort closed;
  const std::string site = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/x";
  std::string said, library;
  // Standard error is captured so the library's own message can be found in the log, while what()
  // holds only the operator's wording.
  testing::internal::CaptureStderr();
  try {
    HttpClient().Get(site);
  } catch (const HttpError& e) {
    said = e.what();
    library = e.CurlMessage();
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Нет соединения с " + site + ": сервер не принимает соединение");
  ASSERT_FALSE(library.empty());
  EXPECT_NE(log.find(library), std::string::npos) << log;
}

TEST(HttpClient, OnlyHttpAndHttpsAreFollowed) {
  // A file URL is refused as Kind::Other, and the message names the URL without its query.
  ExpectFailure([] { HttpClient().Get("file:///etc/hostname?secret"); }, HttpError::Kind::Other, "file:///etc/hostname");
}

}  // namespace
}  // namespace tv::net
