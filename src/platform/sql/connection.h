#pragma once
// One Firebird attachment (DataConnection, DataConnection2, DataConnection3, SMSCON). The attachment is
// shared by the threads that use its query objects; a lock keeps one statement (or one transaction) at
// a time on it. Every statement commits on its own unless a Transaction is open on this thread.
//
// A lost link never ends the program: the dead attachment is dropped (its transaction rolled back
// locally first, since the database library would otherwise commit it from a destructor and abort),
// the lost-connection handler is told, and the next use attaches anew.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/os/secret_text.h"
#include "platform/sql/database_string.h"

namespace soci {
class session;
}

namespace tv::sql {

class PreparedStatement;
class StatementCache;
struct Statement;

// The database user of the embedded engine when the settings name none. The embedded engine takes the
// user it is given without a password; without one it would act as the operating system's user, and a
// database made by one account would refuse the tables to every other account of the machine.
inline constexpr const char* kEmbeddedUser = "SYSDBA";

struct Credentials {
  std::string user;      // empty: the embedded engine acts as kEmbeddedUser; a server needs one
  os::SecretText password;  // never logged or shown; wiped from memory with the credentials
  // The SQL role the attachment and the service manager take (a server's user granted RDB$ADMIN in the
  // database acts with it as the database's administrator); empty: none.
  std::string role;
  std::string charset = "UTF8";
  // Pages of the embedded engine's cache for a database that this process opens first (see
  // EmbeddedPageCache); 0: the engine's default. A server keeps its own.
  int page_cache = 0;
};

// The longest user name, password or role the client hands the server: its parameter block gives each
// value's length in one byte. Counted in bytes of UTF-8, where a Cyrillic letter takes two.
inline constexpr std::size_t kMaxLoginValueBytes = 255;

// The connect string of the database library for a database string and a login. Its parser takes a
// value up to the first blank, or everything between two double quotes, with no escapes: each value is
// written bare or quoted as it needs; a value that starts with a double quote, or holds both a blank and
// a double quote, cannot be passed, nor a login value longer than kMaxLoginValueBytes: both throw
// DbError, naming the value but never showing it.
os::SecretText ConnectString(const std::string& database, const Credentials& credentials);
// What keeps ConnectString from passing a login value (a password, a user) as it stands, in words that
// follow the value's name ("длиннее 255 байт …"); empty when it passes.
std::string LoginValueFault(std::string_view value);

class Connection {
 public:
  // name: the connection's own name, used in messages ("DataConnection").
  explicit Connection(std::string name);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& Name() const { return name_; }

  // Where Open attaches; changing it closes an open attachment.
  void Configure(const std::string& database, Credentials credentials);
  // Attaches where `other` attaches, with its login: a second attachment for reads side by side.
  void ConfigureLike(const Connection& other);
  const std::string& Database() const { return database_; }

  void Open();  // no-op when already open
  void Close();
  bool Connected() const;

  // Called (on the thread that saw it) when a statement fails because the connection was lost.
  void SetConnectionLostHandler(std::function<void(const std::string& message)> handler);
  // Shown every statement this connection runs, before it runs, with whether a transaction of several
  // statements is open: a benchmark replays what a job ran through the bare client. Empty: none.
  void SetStatementObserver(std::function<void(const Statement& statement, bool in_transaction)> observer);
  void ObserveStatement(const Statement& statement) const {
    if (observer_) observer_(statement, InTransaction());
  }

  // For the query objects: the lock that serialises the attachment and the session under it.
  std::recursive_mutex& Mutex() { return mutex_; }
  soci::session& Session();  // opens on demand; call with Mutex() held
  // The attachment's statement prepared for text, kept by its text (see StatementCache); opens the
  // attachment on demand. Call with Mutex() held; the statement runs in TransactionOf(Session()).
  std::shared_ptr<PreparedStatement> Prepare(const std::string& text);
  bool InTransaction() const { return transaction_depth_ > 0; }
  // Ends the implicit transaction of a statement that ran outside an explicit Transaction.
  void AutoCommit();
  // Turns any exception thrown by the database library into a DbError, telling the lost-connection
  // handler when the attachment is gone (the attachment is then dropped, so the next use reconnects).
  [[noreturn]] void Raise(const std::exception& e);

  // A statement failed before it was sent for execution. When the link was lost on an attachment that
  // was idle (no transaction of several statements, no open result, opened before this statement), the
  // statement cannot have reached the database: the attachment is made anew and true says to run the
  // statement once more. A failed reconnect is told like any lost connection and throws.
  bool ReconnectForRetry(const std::exception& e, std::uint64_t generation_before);
  // Counts the attachments made so far: a statement notes it before it starts, and one prepared under
  // another count belongs to a dead attachment.
  std::uint64_t Generation() const { return generation_; }

  // Open results of this connection: while one is read, the attachment is not idle.
  void CursorOpened() { ++cursors_; }
  void CursorClosed() { --cursors_; }

 private:
  friend class Transaction;
  // Drops the attachment with its statements; lost: they went with it, and are not freed.
  void DropSession(bool lost);
  std::string name_;
  std::string database_;
  Credentials credentials_;
  std::unique_ptr<soci::session> session_;
  std::function<void(const std::string&)> lost_handler_;
  std::function<void(const Statement&, bool)> observer_;
  mutable std::recursive_mutex mutex_;
  int transaction_depth_ = 0;
  int cursors_ = 0;
  std::atomic<std::uint64_t> generation_{0};  // read by other threads (a lost connection's notices)
  std::unique_ptr<StatementCache> statements_;
  std::uint64_t statements_generation_ = 0;
};

// Runs the statements issued on this thread through one connection as one unit: committed when
// Commit is called, rolled back when the object is destroyed without it. Other threads wait. A commit
// after the link was lost within the unit throws: its statements are gone with the attachment.
class Transaction {
 public:
  // No: a row that another transaction holds is refused at once (a lock conflict) instead of waited for.
  enum class Wait { Yes, No };
  explicit Transaction(Connection& connection, Wait wait = Wait::Yes);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& connection_;
  std::unique_lock<std::recursive_mutex> lock_;
  std::atomic<std::uint64_t> generation_{0};  // read by other threads (a lost connection's notices)
  bool done_ = false;
};

}  // namespace tv::sql
