#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "support/fake_http_server.h"

namespace tv::net {
namespace {

// The event thread, the worker and the notice thread request at once through one client object: each
// gets its own answer, whole.
TEST(HttpClientConcurrency, ParallelRequestsGetTheirOwnAnswers) {
  test::FakeHttpServer server([](const test::HttpRequest& q) { return test::HttpReply{200, "ответ " + q.Query("n")}; });
  HttpClient client;
  constexpr int kThreads = 8, kEach = 5;
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        std::string n = std::to_string(t) + "-" + std::to_string(i);
        try {
          std::string body = client.Get(BuildUrl(server.BaseUrl() + "/q", {{"n", n}})).body;
          if (body != "ответ " + n) failures[static_cast<size_t>(t)] += body + "; ";
        } catch (const HttpError& e) {
          failures[static_cast<size_t>(t)] += std::string(e.what()) + "; ";
        }
      }
    });
  for (auto& th : threads) th.join();
  for (const auto& f : failures) EXPECT_EQ(f, "");
  EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace
}  // namespace tv::net
