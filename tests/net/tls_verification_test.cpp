/*
 * Tests that an HTTPS request to a server showing a self-signed certificate fails with a TLS
 * error. SelfSignedServer makes a key and certificate with the openssl command, starts openssl
 * s_server on a reserved port, and waits until that process itself listens there. The test skips
 * whenever that chain breaks, and the destructor stops the server. The request URL carries a
 * password-like query value, so the test can check that the error text leaves it out.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/http_client.h"
#include "support/fake_http_server.h"
#include "support/owned_port.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tv::net {
namespace {

constexpr const char* kOpenssl = "/usr/bin/openssl";

// An HTTPS server with a certificate of its own making, which no authority has signed: what a
// man in the middle would show.
class SelfSignedServer {
 public:
  SelfSignedServer() {
    // Without the openssl binary, pid_ stays -1 and Running() is false, so the test skips instead
    // of failing.
    if (access(kOpenssl, X_OK) != 0) return;
    std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem");
    std::string make = std::string(kOpenssl) + " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 " +
                       "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                       "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    std::string accept = "127.0.0.1:" + std::to_string(port_.Port());
    const char* argv[] = {kOpenssl, "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key", key.c_str(), "-www", "-quiet", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null so openssl's output does not mix with the test's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn leaves pid_ at -1, which ends the wait loop at once.
    if (posix_spawn(&pid_, kOpenssl, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The listener must be openssl's own, not another test's server that happened on the port.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         pid_ > 0 && !test::ListensOn(pid_, port_.Port()) && std::chrono::steady_clock::now() < until;) {
      // Reaping an openssl that exited early stops the loop and keeps the destructor from
      // signalling a pid that is gone.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;  // it ended: the test skips
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~SelfSignedServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // This checks again at call time, so a server that died after the constructor returned still
  // counts as not running.
  bool Running() const { return pid_ > 0 && test::ListensOn(pid_, port_.Port()); }
  int Port() const { return port_.Port(); }

 private:
  // Holds cert.pem and key.pem for as long as openssl may read them.
  test::TempDir dir_;
  pid_t pid_ = -1;
  test::ReservedPort port_;  // openssl listens on it beside the reservation (SO_REUSEADDR)
};

TEST(HttpClient, ASiteWhoseCertificateNoAuthoritySignedIsRefused) {
  SelfSignedServer server;
  if (!server.Running()) GTEST_SKIP() << "openssl s_server did not start (package openssl)";
  try {
    // The psw value lets the test check that the error text does not quote the URL's query.
    HttpClient().Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/?psw=secret");
    FAIL() << "an unverified certificate was accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.GetKind(), HttpError::Kind::Tls) << e.what() << " / " << e.CurlMessage();
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tv::net
