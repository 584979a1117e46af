#include "platform/sql/connection.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <algorithm>

#include "platform/sql/db_error.h"
#include "platform/sql/firebird_handles.h"
#include "platform/sql/statement_cache.h"

namespace tv::sql {

namespace {

// Status codes that mean the attachment itself is gone rather than that a statement was wrong.
constexpr long kLostCodes[] = {
    335544648L,  // isc_conn_lost
    335544721L,  // isc_network_error
    335544726L,  // isc_net_read_err
    335544727L,  // isc_net_write_err
    335544741L,  // isc_lost_db_connection
    335544528L,  // isc_shutdown
    335544856L,  // isc_att_shutdown
};

// The first error code of a Firebird status vector (pairs of argument kind and value, code first).
long FirstCode(const std::vector<ISC_STATUS>& status) {
  return status.size() >= 2 && status[0] == isc_arg_gds ? static_cast<long>(status[1]) : 0;
}

bool AnyLost(const std::vector<ISC_STATUS>& status) {
  for (size_t i = 0; i + 1 < status.size(); i += 2) {
    if (status[i] == isc_arg_end) break;
    if (status[i] == isc_arg_gds &&
        std::find(std::begin(kLostCodes), std::end(kLostCodes), static_cast<long>(status[i + 1])) !=
            std::end(kLostCodes))
      return true;
  }
  return false;
}

std::string Quote(const std::string& v) {
  // SOCI's connect string takes values in quotes when they contain blanks.
  std::string out = "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

Connection::Connection(std::string name)
    : name_(std::move(name)), statements_(std::make_unique<StatementCache>()) {}

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
  }
}

void Connection::Configure(const std::string& database, Credentials credentials) {
  std::lock_guard lock(mutex_);
  if (database != database_ || credentials.user != credentials_.user ||
      credentials.password != credentials_.password)
    Close();
  database_ = database;
  credentials_ = std::move(credentials);
}

void Connection::Open() {
  std::lock_guard lock(mutex_);
  if (session_) return;
  if (database_.empty()) throw DbError(name_ + ": путь к базе данных не указан");
  DatabaseString where = DatabaseString::Parse(database_);
  std::string service = where.Embedded() ? where.path : where.host + ":" + where.path;
  std::string connect = "service=" + Quote(service) + " charset=" + credentials_.charset;
  if (!credentials_.user.empty()) connect += " user=" + Quote(credentials_.user);
  if (!credentials_.password.empty()) connect += " password=" + Quote(credentials_.password);
  try {
    session_ = std::make_unique<soci::session>(*soci::factory_firebird(), connect);
    ++generation_;
  } catch (const soci::firebird_soci_error& e) {
    throw DbError(e.get_error_message(), FirstCode(e.status_), AnyLost(e.status_));
  } catch (const soci::soci_error& e) {
    throw DbError(e.get_error_message());
  }
}

void Connection::Close() {
  std::lock_guard lock(mutex_);
  if (!session_) return;
  statements_->Clear();
  std::unique_ptr<soci::session> s = std::move(session_);
  transaction_depth_ = 0;
  try {
    s->close();
  } catch (...) {
    // A dead attachment cannot be closed cleanly; dropping it is all that is left.
  }
}

bool Connection::Connected() const {
  std::lock_guard lock(mutex_);
  return session_ != nullptr;
}

void Connection::SetConnectionLostHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  lost_handler_ = std::move(handler);
}

soci::session& Connection::Session() {
  if (!session_) Open();
  return *session_;
}

std::shared_ptr<PreparedStatement> Connection::Prepare(const std::string& text) {
  soci::session& session = Session();
  if (statements_generation_ != generation_) {
    statements_->Abandon();  // prepared on an attachment that is gone
    statements_generation_ = generation_;
  }
  return statements_->Get(AttachmentOf(session), TransactionOf(session), text);
}

void Connection::AutoCommit() {
  if (transaction_depth_ > 0 || !session_) return;
  try {
    session_->commit();
  } catch (const std::exception& e) {
    Raise(e);
  }
}

void Connection::Raise(const std::exception& e) {
  std::string message;
  long code = 0;
  bool lost = false;
  if (auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&e)) {
    message = fb->get_error_message();
    code = FirstCode(fb->status_);
    lost = AnyLost(fb->status_);
  } else if (auto* se = dynamic_cast<const soci::soci_error*>(&e)) {
    message = se->get_error_message();
  } else if (auto* de = dynamic_cast<const DbError*>(&e)) {
    throw *de;
  } else {
    message = e.what();
  }
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (lost) {
    statements_->Abandon();  // they went with the attachment
    session_.reset();  // a dead attachment cannot be closed; the next use reconnects
    transaction_depth_ = 0;
    if (lost_handler_) lost_handler_(message);
  } else if (session_ && transaction_depth_ == 0) {
    try {
      session_->rollback();
    } catch (...) {
    }
  }
  throw DbError(message, code, lost);
}

Transaction::Transaction(Connection& connection) : connection_(connection), lock_(connection.Mutex()) {
  if (connection_.transaction_depth_++ == 0) {
    try {
      connection_.Session().commit();  // close any implicit transaction left by an earlier read
      connection_.Session().begin();
    } catch (const std::exception& e) {
      connection_.transaction_depth_ = 0;
      connection_.Raise(e);
    }
  }
}

Transaction::~Transaction() {
  if (done_ || connection_.transaction_depth_ == 0) return;
  if (--connection_.transaction_depth_ == 0 && connection_.session_) {
    try {
      connection_.session_->rollback();
    } catch (...) {
    }
  }
}

void Transaction::Commit() {
  if (done_) return;
  done_ = true;
  if (connection_.transaction_depth_ == 0) return;  // the connection was lost meanwhile
  if (--connection_.transaction_depth_ == 0) {
    try {
      connection_.Session().commit();
    } catch (const std::exception& e) {
      connection_.Raise(e);
    }
  }
}

}  // namespace tv::sql
