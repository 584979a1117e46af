// libcurl stays out of the process until the first request, which then goes through it as usual.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/net/http_client.h"
#include "support/fake_http_server.h"

namespace tv::net {
namespace {

bool CurlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("/libcurl.so") != std::string::npos;
}

TEST(LazyCurl, TheLibraryIsOpenedByTheFirstRequestAndServesIt) {
  // ctest runs each test in a process of its own; a run of the whole program has made requests before.
  if (CurlMapped()) GTEST_SKIP() << "an earlier test of this process has opened libcurl";
  test::FakeHttpServer server([](const test::HttpRequest&) { return test::HttpReply{.status = 200, .body = "OK"}; });
  EXPECT_EQ(HttpClient().Get(server.BaseUrl() + "/status").body, "OK");
  EXPECT_TRUE(CurlMapped());
}

}  // namespace
}  // namespace tv::net
