#pragma once
// HTTP(S) requests over libcurl for the program's outside services (the SMS gateway, the address
// service). Each request has a curl handle of its own, so the event thread, the worker and background
// senders can all request at once without sharing state. TLS certificates and host names are always
// verified, only http and https URLs are followed, and every request is bounded in time (a server
// that accepts the connection and never answers costs at most the total timeout) and in size.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/net/http_error.h"
#include "platform/net/url.h"

namespace tv::net {

// The largest answer taken: the services' answers are a few kilobytes; a longer one is refused as it
// arrives, never read whole into memory.
inline constexpr size_t kLargestReply = 16 * 1024 * 1024;

struct HttpTimeouts {
  std::chrono::milliseconds connect{10'000};  // to set up the connection (TLS included)
  std::chrono::milliseconds total{30'000};    // for the whole request, answer included
};

struct HttpResponse {
  long status = 0;
  std::string body;
};

class HttpClient {
 public:
  explicit HttpClient(HttpTimeouts timeouts = {});

  // A 2xx answer, or HttpError: no connection, a timeout, a TLS failure, an answer over kLargestReply,
  // another status (its body kept).
  HttpResponse Get(const std::string& url) const;
  HttpResponse Post(const std::string& url, std::string_view body, const std::string& content_type) const;
  // A form POST: the fields encoded as a query is ("application/x-www-form-urlencoded").
  HttpResponse PostForm(const std::string& url, const QueryParams& fields) const;

 private:
  HttpResponse Perform(const std::string& url, const std::string_view* post_body, const std::string& content_type) const;

  HttpTimeouts timeouts_;
};

}  // namespace tv::net
