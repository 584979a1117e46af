/*
 * ReservedPort binds a loopback socket to a system-chosen port and holds it until destruction
 * without listening. ListensOn tells whether a given process owns a listening TCP socket on a port
 * by matching the socket inodes under /proc/PID/fd against the listener rows of /proc/net/tcp and
 * tcp6.
 */
#include "support/owned_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tv::test {

ReservedPort::ReservedPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The socket never listens. With SO_REUSEADDR set, another socket that also sets it can bind the
  // same port beside it.
  if (fd_ < 0 || setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("no port on 127.0.0.1 could be reserved");
  }
  port_ = ntohs(a.sin_port);
}

ReservedPort::~ReservedPort() { close(fd_); }

namespace {

// The socket inodes of the process's open files ("socket:[INODE]").
std::set<std::string> SocketInodes(pid_t pid) {
  std::set<std::string> inodes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    // "socket:[12345]" yields "12345": the 8-character prefix and the closing bracket are dropped.
    if (!ec && target.starts_with("socket:[") && target.ends_with("]"))
      inodes.insert(target.substr(8, target.size() - 9));
  }
  return inodes;
}

// Listeners in a /proc/net/tcp table: "sl local_address rem_address st ... inode", addresses as HEXIP:HEXPORT
// and the state 0A for LISTEN.
bool TableListens(const char* table, int port, const std::set<std::string>& inodes) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sl, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> sl >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    const auto colon = local.rfind(':');
    if (colon == std::string::npos || state != "0A") continue;
    // Ports are hex: "0CEA" is 12*256+234 = 3306.
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    const std::string address = local.substr(0, colon);
    // 127.0.0.1 and 0.0.0.0 as the kernel writes them (bytes of the address in host order), and their
    // IPv6 forms (::ffff:127.0.0.1, ::1, ::).
    const bool ours = address == "0100007F" || address == "00000000" ||
                      address == "0000000000000000FFFF00000100007F" ||
                      address == "00000000000000000000000001000000" ||
                      address == "00000000000000000000000000000000";
    // A row counts only if both its address matches and its inode belongs to the process, so
    // another process's listener on the port is not taken for this one.
    if (ours && inodes.count(inode)) return true;
  }
  return false;
}

}  // namespace

bool ListensOn(pid_t pid, int port) {
  const std::set<std::string> inodes = SocketInodes(pid);
  // No readable socket descriptors means no listener, without reading the tables.
  if (inodes.empty()) return false;
  return TableListens("/proc/net/tcp", port, inodes) || TableListens("/proc/net/tcp6", port, inodes);
}

}  // namespace tv::test
