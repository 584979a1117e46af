// The ports the tests' servers and peers own: a reserved port keeps other tests away and lets only a server
// that asks for it listen there, and a listener is told apart from another process's on the same port.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/fake_http_server.h"
#include "support/owned_port.h"

extern char** environ;

namespace tv::test {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

// errno of connecting to the port, 0 when it was accepted.
int ConnectError(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = Loopback(port);
  const int error = connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
  close(fd);
  return error;
}

// A socket bound to the port and listening, with SO_REUSEADDR as the Firebird server and openssl set it, or
// without; -1 when the port cannot be taken.
int ListenAt(int port, bool reuse) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (reuse) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in a = Loopback(port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(ReservedPort, RefusesConnectionsAndLetsOnlyAServerThatReusesTheAddressListen) {
  const ReservedPort port;
  EXPECT_EQ(ConnectError(port.Port()), ECONNREFUSED);
  EXPECT_EQ(ListenAt(port.Port(), false), -1) << "a server that does not ask for the port cannot take it";
  const int server = ListenAt(port.Port(), true);
  ASSERT_GE(server, 0);
  EXPECT_EQ(ConnectError(port.Port()), 0);
  EXPECT_TRUE(ListensOn(getpid(), port.Port()));
  close(server);
  EXPECT_FALSE(ListensOn(getpid(), port.Port()));
  EXPECT_EQ(ConnectError(port.Port()), ECONNREFUSED) << "the reservation holds after the server ended";
}

TEST(ListensOn, TellsTheListenersOwnerFromAnotherProcessOnTheSamePort) {
  FakeHttpServer server;
  EXPECT_TRUE(ListensOn(getpid(), server.Port()));
  const ReservedPort bound;
  EXPECT_FALSE(ListensOn(getpid(), bound.Port())) << "a port bound without a listener";
  // Another process, holding none of this one's sockets (they close on exec), while this one listens:
  // a client that merely connects could not tell them apart.
  pid_t other = 0;
  const char* argv[] = {"sleep", "60", nullptr};
  ASSERT_EQ(posix_spawn(&other, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  EXPECT_EQ(ConnectError(server.Port()), 0);
  EXPECT_FALSE(ListensOn(other, server.Port()));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  EXPECT_FALSE(ListensOn(other, server.Port())) << "a process that has ended";
}

}  // namespace
}  // namespace tv::test
