#pragma once
// A Firebird server of the test's own on 127.0.0.1: a port reserved for it as long as it lives, its own
// configuration and security database in a temporary folder, and a SYSDBA password chosen by the test.
// Clients reach it only once its own process listens on that port. Stopped on destruction.

#include <optional>
#include <string>
#include <sys/types.h>

#include "support/owned_port.h"
#include "support/temp_dir.h"

namespace tv::test {

class FirebirdServer {
 public:
  explicit FirebirdServer(std::string sysdba_password);
  ~FirebirdServer();
  FirebirdServer(const FirebirdServer&) = delete;
  FirebirdServer& operator=(const FirebirdServer&) = delete;

  int Port() const { return port_; }
  const std::string& Password() const { return password_; }
  // "127.0.0.1/PORT:" + path of a file in the server's folder.
  std::string DatabaseString(const std::string& file_name) const;
  const TempDir& Dir() const { return dir_; }

  void Start();  // also after Kill, on the same port
  void Kill();   // ends the server at once, as a crash or a pulled cable would

 private:
  void TakeNewPort();
  // Starts the process; true once it listens on the port, false when it ended or never listened.
  bool Launch(std::string* why);

  TempDir dir_;
  std::string password_;
  std::optional<ReservedPort> reserved_;
  int port_ = 0;
  pid_t pid_ = 0;
  bool listened_ = false;
};

}  // namespace tv::test
