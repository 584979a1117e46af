#pragma once
// Ports on 127.0.0.1 that a test owns from the start, so that no other test's server or peer can take them
// while this one still needs them.

#include <sys/types.h>

namespace tv::test {

// A port the system picks, held by a socket that is bound but never listens: connections to it are refused,
// no other socket bound to port 0 is given it, and a server that sets SO_REUSEADDR (the Firebird server,
// openssl s_server) may still listen on it. Released on destruction.
class ReservedPort {
 public:
  ReservedPort();
  ~ReservedPort();
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;

  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Whether the process holds a socket listening on 127.0.0.1 (or every address) at the port: the listener's
// inode in /proc/net/tcp and /proc/net/tcp6 is one of the process's open sockets.
bool ListensOn(pid_t pid, int port);

}  // namespace tv::test
