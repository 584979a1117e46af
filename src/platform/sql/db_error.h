#pragma once
// Every failure of the database layer: the database's own message, its error codes, the operating
// system's error number where a file operation failed, and whether the connection itself was lost
// (server gone, network broken), which callers report differently.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tv::sql {

// What went wrong, as far as the operator is concerned.
enum class DbFailure {
  Other,
  MissingFile,     // no database file at that path
  AccessDenied,    // the operating system refused the file or the engine's lock folder
  NotADatabase,    // a file that is no database, or a damaged one
  InUse,           // opened by another program in a way that excludes this one
  WrongLogin,      // the server refused the user name or password
  ConnectionLost,  // the server cannot be reached, or the link broke
  Duplicate,       // a unique key already holds the value
  TooLong,         // a text longer than its column
  Conflict,        // a row locked or changed by another user meanwhile
  NoPrivilege,     // the database user lacks the right
  EngineLockFiles, // the embedded engine's lock files on this computer, left half made by a program killed while
                   // it made them, are kept open by another program, so they cannot be made anew
};

// The folder of the embedded engine's lock files on this computer: FIREBIRD_LOCK, else the engine's own.
std::string EngineLockFolder();

class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, long code = 0, bool connection_lost = false)
      : std::runtime_error(message), codes_(code ? std::vector<long>{code} : std::vector<long>{}),
        lost_(connection_lost) {}
  DbError(const std::string& message, std::vector<long> codes, int os_error, bool connection_lost)
      : std::runtime_error(message), codes_(std::move(codes)), os_error_(os_error), lost_(connection_lost) {}

  // The first error code of the database's status (0 for an error of this layer).
  long Code() const { return codes_.empty() ? 0 : codes_.front(); }
  // Whether any code of the status is this one.
  bool Has(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }
  // A server's database shut down (a restore runs on it, or its administrator closed it), which Failure()
  // tells as a lost connection.
  bool DatabaseShutDown() const;
  // errno of the file operation that failed inside the engine, 0 when none was reported.
  int OsError() const { return os_error_; }
  bool ConnectionLost() const { return lost_; }
  DbFailure Failure() const;
  // What the program was doing when the database refused, in the operator's words ("Копия базы …
  // не сделана"), for a failure outside a statement; the message starts with it. Empty otherwise.
  const std::string& Operation() const { return operation_; }
  void SetOperation(std::string operation) { operation_ = std::move(operation); }
  // Whether the message is the engine's or the driver's own text (English), not this layer's words in
  // Russian; the operator is then told by the failure's kind, never by the text.
  bool LibraryText() const { return library_text_; }
  void MarkLibraryText() { library_text_ = true; }
  static DbError FromLibrary(const std::string& message) {
    DbError error(message);
    error.MarkLibraryText();
    return error;
  }

 private:
  std::vector<long> codes_;
  std::string operation_;
  bool library_text_ = false;
  int os_error_ = 0;
  bool lost_;
};

}  // namespace tv::sql
