#pragma once
// The mail server of tests/exchange/fake_mail_server.py on 127.0.0.1 with implicit TLS and a certificate
// made for the test, accepting one mailbox login.

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tv::exchange::test {

struct ReceivedMail {
  std::string raw;                 // the message as received
  std::vector<std::string> envelope;  // sender, recipients, login
  std::string attachment, attachment_name;
};

class FakeMailServer {
 public:
  FakeMailServer(const std::string& user, const std::string& password);
  ~FakeMailServer();
  FakeMailServer(const FakeMailServer&) = delete;
  FakeMailServer& operator=(const FakeMailServer&) = delete;

  int Port() const { return port_; }
  std::string CaFile() const { return (dir_.Path() / "cert.pem").string(); }
  std::vector<ReceivedMail> Received() const;

 private:
  tv::test::TempDir dir_;
  int port_ = 0;
  int pid_ = -1;
  int stdin_fd_ = -1;
};

}  // namespace tv::exchange::test
