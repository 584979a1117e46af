#pragma once
// An HTTP/1.1 server of the test's own on 127.0.0.1 and a free port: every request is recorded and
// answered by the test's handler, which can also leave a request hanging until the server stops.
// One thread per connection, so a hanging request never blocks the next one.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tv::test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes "a=1&b=x+y%26" as a form or a query is read by web servers: "+" is a blank, %XX a byte.
FormFields DecodeForm(std::string_view text);

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query, still encoded
  std::string path;
  FormFields query;    // decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  // The first value of a query parameter; empty when there is none.
  std::string Query(const std::string& name) const;
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain; charset=utf-8";
  bool hang = false;  // send nothing and keep the connection open until the server stops
  // Bytes of filler sent after the body, a block at a time, until all are sent or the client closes: a
  // reply of a gigabyte without the test holding it. With its length declared in the header, or without
  // (the reply then ends when the connection does).
  std::uint64_t filler = 0;
  bool filler_declared = true;
};

class FakeHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  // Answers every request with 200 and an empty body until SetHandler.
  FakeHttpServer();
  explicit FakeHttpServer(Handler handler);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  void SetHandler(Handler handler);
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<HttpRequest> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_cv_;
  bool stopping_ = false;
  Handler handler_;
  std::vector<HttpRequest> requests_;
  std::vector<int> open_fds_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace tv::test
