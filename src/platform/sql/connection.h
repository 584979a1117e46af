#pragma once
// One Firebird attachment (DataConnection, DataConnection2, DataConnection3, SMSCON). The attachment is
// shared by the threads that use its query objects; a lock keeps one statement (or one transaction) at
// a time on it. Every statement commits on its own unless a Transaction is open on this thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sql/database_string.h"

namespace soci {
class session;
}

namespace tv::sql {

class PreparedStatement;
class StatementCache;

struct Credentials {
  std::string user;      // empty: none is sent (the embedded engine needs none)
  std::string password;  // never logged or shown
  std::string charset = "UTF8";
};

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
  const std::string& Database() const { return database_; }

  void Open();  // no-op when already open
  void Close();
  bool Connected() const;

  // Called (on the thread that saw it) when a statement fails because the connection was lost.
  void SetConnectionLostHandler(std::function<void(const std::string& message)> handler);

  // For the query objects: the lock that serialises the attachment and the session under it.
  std::recursive_mutex& Mutex() { return mutex_; }
  soci::session& Session();  // opens on demand; call with Mutex() held
  // The attachment's statement prepared for text, kept by its text (see StatementCache); opens the
  // attachment on demand. Call with Mutex() held; the statement runs in TransactionOf(Session()).
  std::shared_ptr<PreparedStatement> Prepare(const std::string& text);
  // Counts the attachments made: a statement prepared under another count belongs to a dead one.
  std::uint64_t Generation() const { return generation_; }
  bool InTransaction() const { return transaction_depth_ > 0; }
  // Ends the implicit transaction of a statement that ran outside an explicit Transaction.
  void AutoCommit();
  // Turns any exception thrown by the database library into a DbError, telling the lost-connection
  // handler when the attachment is gone (the attachment is then dropped, so the next use reconnects).
  [[noreturn]] void Raise(const std::exception& e);

 private:
  friend class Transaction;
  std::string name_;
  std::string database_;
  Credentials credentials_;
  std::unique_ptr<soci::session> session_;
  std::function<void(const std::string&)> lost_handler_;
  mutable std::recursive_mutex mutex_;
  int transaction_depth_ = 0;
  std::uint64_t generation_ = 0;
  std::unique_ptr<StatementCache> statements_;
  std::uint64_t statements_generation_ = 0;
};

// Runs the statements issued on this thread through one connection as one unit: committed when
// Commit is called, rolled back when the object is destroyed without it. Other threads wait.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& connection_;
  std::unique_lock<std::recursive_mutex> lock_;
  bool done_ = false;
};

}  // namespace tv::sql
