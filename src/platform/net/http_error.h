#pragma once
// A request that got no usable answer: the message says what happened and to which site, for the
// operator; the parts let a caller tell a timeout from a refusal. Messages never hold the URL's query,
// where gateways take logins and passwords.

#include <stdexcept>
#include <string>

namespace tv::net {

class HttpError : public std::runtime_error {
 public:
  enum class Kind {
    Connection,  // the host is unknown or refuses the connection
    Timeout,     // no connection or no complete answer within the time allowed
    Tls,         // the site's certificate or the TLS handshake failed
    Status,      // the server answered with a status other than 2xx
    TooLarge,    // the answer was longer than the program takes
    Other,       // a malformed URL, an unsupported scheme, a broken answer
  };

  HttpError(Kind kind, const std::string& message, long status = 0, std::string body = {}, std::string curl_message = {})
      : std::runtime_error(message), kind_(kind), status_(status), body_(std::move(body)), curl_message_(std::move(curl_message)) {}

  Kind GetKind() const { return kind_; }
  long Status() const { return status_; }  // the HTTP status when the server answered, else 0
  const std::string& Body() const { return body_; }
  const std::string& CurlMessage() const { return curl_message_; }

 private:
  Kind kind_;
  long status_;
  std::string body_;
  std::string curl_message_;
};

}  // namespace tv::net
