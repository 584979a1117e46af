#include "fake_mail_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv::exchange::test {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

FakeMailServer::FakeMailServer(const std::string& user, const std::string& password) {
  const auto d = dir_.Path();
  std::filesystem::create_directories(d / "mail");
  const std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" + (d / "key.pem").string() +
                                "' -out '" + (d / "cert.pem").string() + "' >/dev/null 2>&1";
  if (std::system(make_cert.c_str()) != 0) throw std::runtime_error("openssl made no certificate");

  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("no pipe");
  const std::string script = std::string(TARVELON_SOURCE_DIR) + "/tests/exchange/fake_mail_server.py";
  const std::string mail = (d / "mail").string(), cert = (d / "cert.pem").string(), key = (d / "key.pem").string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    // Debian's own interpreter, which has the aiosmtpd package.
    execl("/usr/bin/python3", "python3", script.c_str(), mail.c_str(), cert.c_str(), key.c_str(), user.c_str(),
          password.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the unused ends closed, a child that dies before printing gives end of file to the read
  // below instead of leaving it blocked.
  close(to_child[0]);
  close(from_child[1]);
  stdin_fd_ = to_child[1];
  std::string line;
  char c;
  while (read(from_child[0], &c, 1) == 1 && c != '\n') line += c;
  close(from_child[0]);
  // atoi yields 0 for an empty or non-numeric line, so a child that never reported a port throws
  // here.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("the mail server did not start");
}

FakeMailServer::~FakeMailServer() {
  if (stdin_fd_ >= 0) close(stdin_fd_);
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::vector<ReceivedMail> FakeMailServer::Received() const {
  std::vector<ReceivedMail> out;
  const auto mail = dir_.Path() / "mail";
  // Messages are numbered from 1 and read until the first missing number.
  for (int n = 1; std::filesystem::exists(mail / (std::to_string(n) + ".eml")); ++n) {
    ReceivedMail m;
    const std::string base = (mail / std::to_string(n)).string();
    m.raw = Read(base + ".eml");
    std::istringstream env(Read(base + ".env"));
    for (std::string line; std::getline(env, line);) m.envelope.push_back(line);
    m.attachment = Read(base + ".att");
    m.attachment_name = Read(base + ".name");
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace tv::exchange::test
