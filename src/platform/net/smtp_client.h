#pragma once
// Mail over SMTP with implicit TLS (smtps, port 465 by default) through libcurl: a login with user name
// and password, one sender, one recipient, a subject and one file attached, no body text. The server's
// certificate and host name are always verified (against the system's certificates, or a file of the
// installation's own for a private mail server); the password never appears in a message.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/net/http_client.h"

namespace tv::net {

struct SmtpServer {
  std::string host;
  int port = 465;
  std::string user, password;
  std::string ca_file;  // empty: the system's certificates
  HttpTimeouts timeouts;
};

struct MailMessage {
  std::string from, from_name;  // the address and the name shown with it
  std::string to;
  std::string subject;
  std::string charset = "windows-1251";  // of the headers' texts and of the attached text file
  std::filesystem::path attachment;
};

class SmtpError : public std::runtime_error {
 public:
  enum class Kind { Login, Connection, Tls, Refused };
  SmtpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind GetKind() const { return kind_; }

 private:
  Kind kind_;
};

// Sends the message; SmtpError says what failed (the login refused, no connection, TLS, a refusal).
void SendMail(const SmtpServer& server, const MailMessage& message);

// A header text as an encoded word of the message's charset ("=?windows-1251?Q?...?="); UTF-8 in.
std::string EncodedWord(const std::string& utf8, const std::string& charset);

}  // namespace tv::net
