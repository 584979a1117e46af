/*
 * Tests UrlEncode, which keeps only letters, digits and -._~ and percent-encodes every other byte
 * (UTF-8 byte by byte). It also tests BuildUrl, which appends encoded parameters after any query
 * already in the base.
 */
#include <gtest/gtest.h>

#include "platform/net/url.h"

namespace tv::net {
namespace {

TEST(Url, EncodesEveryByteButTheUnreservedOnes) {
  EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(UrlEncode("a&b=c+d e%f/g?h#"), "a%26b%3Dc%2Bd%20e%25f%2Fg%3Fh%23");
  EXPECT_EQ(UrlEncode("Жё"), "%D0%96%D1%91");
  EXPECT_EQ(UrlEncode(""), "");
}

TEST(Url, ParametersJoinTheBaseAfterItsOwnQuery) {
  QueryParams params = {{"login", "a&b"}, {"mes", "Долг 1 200,50"}};
  const std::string query = "login=a%26b&mes=%D0%94%D0%BE%D0%BB%D0%B3%201%20200%2C50";
  EXPECT_EQ(BuildUrl("http://h:8080/sys/send.php", params), "http://h:8080/sys/send.php?" + query);
  // A base that already ends in '?' or '&' gets no second separator; a base with no query gets
  // '?', one with a query gets '&'.
  EXPECT_EQ(BuildUrl("http://h/send.php?", params), "http://h/send.php?" + query);
  EXPECT_EQ(BuildUrl("http://h/send.php?v=2", params), "http://h/send.php?v=2&" + query);
  EXPECT_EQ(BuildUrl("http://h/send.php?v=2&", params), "http://h/send.php?v=2&" + query);
  EXPECT_EQ(BuildUrl("http://h/balance.php", {}), "http://h/balance.php");
  EXPECT_EQ(EncodeQuery({{"empty", ""}, {"ключ", "="}}), "empty=&%D0%BA%D0%BB%D1%8E%D1%87=%3D");
}

}  // namespace
}  // namespace tv::net
