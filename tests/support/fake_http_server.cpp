/*
 * Opens a loopback listening socket and starts an acceptor thread, which runs Serve on a thread of
 * its own for each accepted connection. Serve reads one request head and body, records a copy in
 * requests_, and answers with whatever the current handler returns; the connection is closed after
 * that one reply. mutex_ guards the handler, the recorded requests, the open connection
 * descriptors and stopping_. The destructor sets stopping_, shuts down every open connection and
 * the listener so blocked calls return, wakes hanging replies through stopped_cv_, and joins every
 * thread before closing the listener.
 */
#include "support/fake_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace tv::test {
namespace {

// Returns -1 for anything but a hex digit, so Decode can test both digits before using them.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      // Only '%' followed by two hex digits becomes one byte: "%26" gives 2*16+6 = 38, the '&'.
      // Any other '%' falls to the last branch and is kept as it is.
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A listening socket on 127.0.0.1 and a port the system picks.
int Listen(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // sin_port stays 0 from the zero initialization, so bind takes a free port and getsockname reads
  // back the one chosen; any failing step throws.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("the fake HTTP server cannot listen on 127.0.0.1");
  *port = ntohs(addr.sin_port);
  return fd;
}

// False once the client has closed the connection.
bool SendAll(int fd, std::string_view data) {
  for (size_t done = 0; done < data.size();) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE in
    // the test process.
    ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any status not listed gets the phrase "Status".
    default: return "Status";
  }
}

}  // namespace

FormFields DecodeForm(std::string_view text) {
  FormFields fields;
  while (!text.empty()) {
    size_t amp = text.find('&');
    std::string_view pair = text.substr(0, amp);
    size_t eq = pair.find('=');
    // Empty pairs are skipped and a name without '=' gets an empty value: "a=1&&b" gives ("a","1")
    // and ("b","").
    if (!pair.empty())
      fields.emplace_back(Decode(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return fields;
}

std::string HttpRequest::Query(const std::string& name) const {
  for (const auto& [k, v] : query)
    if (k == name) return v;
  return {};
}

FakeHttpServer::FakeHttpServer() : FakeHttpServer([](const HttpRequest&) { return HttpReply{}; }) {}

FakeHttpServer::FakeHttpServer(Handler handler) : handler_(std::move(handler)) {
  // The socket must exist before the acceptor starts, since AcceptLoop reads listen_fd_ without
  // the lock.
  listen_fd_ = Listen(&port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // shutdown rather than close: blocked recv and send calls in Serve return, and each Serve
    // still closes its own descriptor in finish.
    for (int fd : open_fds_) shutdown(fd, SHUT_RDWR);
  }
  stopped_cv_.notify_all();
  shutdown(listen_fd_, SHUT_RDWR);  // wakes the acceptor
  acceptor_.join();
  // Once the acceptor has joined, nothing adds to connections_, so it is read here without the
  // lock.
  for (std::thread& t : connections_) t.join();
  close(listen_fd_);
}

void FakeHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<HttpRequest> FakeHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  // A copy taken under the lock, so the test can read while connections are still recording.
  return requests_;
}

void FakeHttpServer::AcceptLoop() {
  while (true) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    // errno is saved before the lock is taken, so that later calls cannot overwrite it.
    int error = errno;
    std::lock_guard lock(mutex_);
    // A connection accepted during the stop is closed without being served. EINTR and ECONNABORTED
    // are retried; any other error, such as the one after the listener is shut down, ends the
    // loop.
    if (fd < 0 || stopping_) {
      if (fd >= 0) close(fd);
      if (stopping_ || (error != EINTR && error != ECONNABORTED)) return;
      continue;
    }
    // Registered under the same lock that checked stopping_, so the destructor either sees this
    // descriptor or it was never added.
    open_fds_.push_back(fd);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void FakeHttpServer::Serve(int fd) {
  std::string data;
  char buf[4096];
  auto receive = [&] {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n > 0) data.append(buf, static_cast<size_t>(n));
    return n > 0;
  };
  auto finish = [&] {
    std::lock_guard lock(mutex_);
    // Removal and close happen under the lock, so the destructor never shuts down a descriptor
    // number that has already been closed.
    open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
    close(fd);
  };

  size_t head_end;
  // A connection that closes before the blank line ending the head is dropped without being
  // recorded.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos)
    if (!receive()) return finish();
  HttpRequest request;
  std::string_view head(data.data(), head_end);
  std::string_view request_line = head.substr(0, head.find("\r\n"));
  // "GET /a?b=1 HTTP/1.1" gives the method "GET" and the target "/a?b=1", taken between the first
  // and the last space.
  size_t sp1 = request_line.find(' '), sp2 = request_line.rfind(' ');
  request.method = std::string(request_line.substr(0, sp1));
  request.target = std::string(request_line.substr(sp1 + 1, sp2 - sp1 - 1));
  size_t q = request.target.find('?');
  request.path = request.target.substr(0, q);
  if (q != std::string::npos) request.query = DecodeForm(std::string_view(request.target).substr(q + 1));
  // pos marks the CRLF before each header line. head stops before the final CRLFCRLF, so the last
  // line runs to the end of head. A repeated name keeps its last value.
  for (size_t pos = head.find("\r\n"); pos != std::string_view::npos && pos < head.size();) {
    size_t next = head.find("\r\n", pos + 2);
    std::string_view line = head.substr(pos + 2, next == std::string_view::npos ? std::string_view::npos : next - pos - 2);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      std::string name(line.substr(0, colon));
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      request.headers[name] = std::string(value);
    }
    pos = next;
  }
  // Clients that wait for this interim answer send the body only after it.
  if (request.headers["expect"] == "100-continue") SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
  size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
  // With head_end 40 and length 10, 54 bytes are needed. A peer that closes early leaves a shorter
  // body, which substr clamps.
  while (data.size() < head_end + 4 + length)
    if (!receive()) break;
  request.body = data.substr(head_end + 4, length);

  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    handler = handler_;
  }
  HttpReply reply = handler(request);
  if (reply.hang) {
    std::unique_lock lock(mutex_);
    // Sends nothing until the destructor sets stopping_.
    stopped_cv_.wait(lock, [this] { return stopping_; });
  } else if (reply.filler == 0) {
    SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\nContent-Type: " +
                    reply.content_type + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + reply.body);
  } else {
    // With a body of 10 bytes and a filler of 1073741824, Content-Length is 1073741834. Without
    // the header, the client reads until the connection closes.
    const std::string declared =
        reply.filler_declared ? "Content-Length: " + std::to_string(reply.body.size() + reply.filler) + "\r\n" : "";
    bool open = SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                                "\r\nContent-Type: " + reply.content_type + "\r\n" + declared +
                                "Connection: close\r\n\r\n" + reply.body);
    const std::string block(64 * 1024, ' ');
    // The last piece is cut short: a filler of 100000 goes out as 65536 then 34464 bytes. The loop
    // stops as soon as a send fails.
    for (std::uint64_t left = reply.filler; open && left > 0; left -= std::min<std::uint64_t>(left, block.size()))
      open = SendAll(fd, std::string_view(block).substr(0, std::min<std::uint64_t>(left, block.size())));
  }
  finish();
}

}  // namespace tv::test
