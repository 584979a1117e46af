#include "support/firebird_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tv::test {

namespace {

constexpr const char* kFirebirdRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
constexpr const char* kServerBinary = "/usr/sbin/firebird";
constexpr const char* kSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

FirebirdServer::FirebirdServer(std::string sysdba_password) : password_(std::move(sysdba_password)) {
  namespace fs = std::filesystem;
  const fs::path root = kFirebirdRoot;
  for (const char* entry : {"plugins", "intl", "lib", "firebird.msg", "plugins.conf", "UDF"})
    fs::create_symlink(root / entry, dir_.Path() / entry);
  fs::copy_file(kSecurityDb, dir_.Path() / "security3.fdb");
  TakeNewPort();
  // The SYSDBA password is set through embedded access to the server's own security database.
  {
    std::ofstream sql(dir_.Path() / "password.sql");
    std::string literal = "'";
    for (char c : password_) literal += c == '\'' ? std::string("''") : std::string(1, c);
    sql << "create or alter user SYSDBA password " << literal << "'; commit;\n";
  }
  Run("FIREBIRD='" + dir_.Path().string() + "' isql-fb -q -b -user SYSDBA '" +
      (dir_.Path() / "security3.fdb").string() + "' -i '" + (dir_.Path() / "password.sql").string() +
      "' >/dev/null 2>&1");
  fs::remove(dir_.Path() / "password.sql");
  Start();
}

FirebirdServer::~FirebirdServer() { Kill(); }

std::string FirebirdServer::DatabaseString(const std::string& file_name) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + dir_.File(file_name);
}

// The port is reserved for the server's whole life, so a restart after Kill finds it free; the server binds
// it with SO_REUSEADDR beside the reservation.
void FirebirdServer::TakeNewPort() {
  reserved_.reset();
  reserved_.emplace();
  port_ = reserved_->Port();
  std::ofstream conf(dir_.Path() / "firebird.conf");
  conf << "RemoteServicePort = " << port_ << "\n"
       << "RemoteBindAddress = 127.0.0.1\n"
       << "SecurityDatabase = " << (dir_.Path() / "security3.fdb").string() << "\n"
       << "ServerMode = Super\n";
}

bool FirebirdServer::Launch(std::string* why) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setenv("FIREBIRD", dir_.Path().c_str(), 1);
    freopen("/dev/null", "w", stdout);
    freopen((dir_.Path() / "server.log").c_str(), "w", stderr);
    execl(kServerBinary, kServerBinary, static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  // A connection that merely succeeds could reach someone else's listener on the port: the listening
  // socket must be one of this server's own. A loaded machine may take seconds to get there.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (ListensOn(pid_, port_)) {
      listened_ = true;
      return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      *why = "the Firebird server ended at start";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  Kill();
  *why = "the Firebird server did not listen on port " + std::to_string(port_);
  return false;
}

void FirebirdServer::Start() {
  if (pid_) return;
  // Until the server first listened, a port it could not take is traded for another; afterwards clients
  // know the port, so a restart keeps it.
  std::string why;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Launch(&why)) return;
    if (listened_) break;
    TakeNewPort();
  }
  throw std::runtime_error(why);
}

void FirebirdServer::Kill() {
  if (!pid_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

}  // namespace tv::test
