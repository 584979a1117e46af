#include "platform/sql/connection.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <algorithm>

#include "platform/sql/database_copy.h"
#include "platform/sql/db_error.h"
#include "platform/sql/embedded_page_cache.h"
#include "platform/sql/firebird_handles.h"
#include "platform/sql/statement_cache.h"
#include "platform/sql/status_vector.h"

namespace tv::sql {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool Bare(std::string_view v) {
  return !v.empty() && v.front() != '"' && std::none_of(v.begin(), v.end(), IsBlank);
}

// Whether the connect string's parser reads the value back as it stands, bare or between quotes.
bool Passable(std::string_view v) { return Bare(v) || v.find('"') == std::string_view::npos; }

constexpr const char* kQuoteFault = "начинается с двойной кавычки или содержит и пробел, и двойную кавычку";

[[noreturn]] void Refuse(const std::string& what, const std::string& fault) {
  throw DbError(what + " " + fault + ": такое значение нельзя передать драйверу базы данных");
}

// A value of the connect string, quoted when it must be; `login`: one the parameter block carries.
void AppendValue(std::string& connect, const std::string& what, std::string_view v, bool login) {
  if (login) {
    if (const std::string fault = LoginValueFault(v); !fault.empty()) Refuse(what, fault);
  } else if (!Passable(v)) {
    Refuse(what, kQuoteFault);
  }
  const bool quoted = !Bare(v);
  if (quoted) connect += '"';
  connect += v;
  if (quoted) connect += '"';
}

// Destroys a session whose statements are freed or abandoned. Its open transaction is rolled back first: the
// library's destructor would commit it, and over a dead link that throws out of a destructor. The
// rollback itself succeeds on a dead link (the client releases the transaction locally); when it does
// not, the session is left undestroyed, a small leak in place of the end of the program.
void Destroy(std::unique_ptr<soci::session> s) {
  if (!s) return;
  try {
    s->rollback();
  } catch (...) {
    (void)s.release();
    return;
  }
  s.reset();
}

}  // namespace

std::string LoginValueFault(std::string_view value) {
  if (!Passable(value)) return kQuoteFault;
  if (value.size() > kMaxLoginValueBytes)
    return "длиннее " + std::to_string(kMaxLoginValueBytes) + " байт (русская буква занимает два байта)";
  return {};
}

os::SecretText ConnectString(const std::string& database, const Credentials& credentials) {
  const DatabaseString where = DatabaseString::Parse(database);
  const std::string service = where.Embedded() ? where.path : where.host + ":" + where.path;
  std::string user = credentials.user;
  if (user.empty() && where.Embedded()) user = kEmbeddedUser;
  // Made once in room enough, so that the password is never left behind in a buffer the string outgrew.
  os::SecretText connect = os::SecretText::WithRoom(service.size() + credentials.charset.size() + user.size() +
                                                    credentials.password.size() + credentials.role.size() + 64);
  connect += "service=";
  AppendValue(connect, "Путь к базе данных", service, false);
  connect += " charset=";
  AppendValue(connect, "Кодировка", credentials.charset, true);
  if (!user.empty()) {
    connect += " user=";
    AppendValue(connect, "Имя пользователя базы данных", user, true);
  }
  if (!credentials.password.empty()) {
    connect += " password=";
    AppendValue(connect, "Пароль базы данных", credentials.password, true);
  }
  if (!credentials.role.empty()) {
    connect += " role=";
    AppendValue(connect, "Роль пользователя базы данных", credentials.role, true);
  }
  return connect;
}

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
      credentials.password != credentials_.password || credentials.role != credentials_.role)
    Close();
  database_ = database;
  credentials_ = std::move(credentials);
  RememberLogin(database_, credentials_);
}

void Connection::ConfigureLike(const Connection& other) {
  std::string database;
  Credentials credentials;
  {
    std::lock_guard lock(other.mutex_);
    database = other.database_;
    credentials = other.credentials_;
  }
  Configure(database, std::move(credentials));
}

void Connection::Open() {
  std::lock_guard lock(mutex_);
  if (session_) return;
  if (database_.empty()) throw DbError(name_ + ": путь к базе данных не указан");
  const os::SecretText connect = ConnectString(database_, credentials_);
  try {
    const EmbeddedPageCache cache(database_, credentials_);
    session_ = std::make_unique<soci::session>(*soci::factory_firebird(), connect);
    ++generation_;
  } catch (const soci::firebird_soci_error& e) {
    throw ErrorFromStatus(e.get_error_message(), e.status_);
  } catch (const soci::soci_error& e) {
    throw DbError::FromLibrary(e.get_error_message());
  }
}

void Connection::Close() {
  std::lock_guard lock(mutex_);
  DropSession(false);
}

bool Connection::Connected() const {
  std::lock_guard lock(mutex_);
  return session_ != nullptr;
}

void Connection::SetConnectionLostHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  lost_handler_ = std::move(handler);
}

void Connection::SetStatementObserver(std::function<void(const Statement&, bool)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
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

void Connection::DropSession(bool lost) {
  transaction_depth_ = 0;
  if (!session_) return;
  // Statements still in use (open results) are abandoned either way: their handles go with the
  // attachment, and freeing them later against it would fail.
  if (lost)
    statements_->Abandon();
  else
    statements_->Clear();
  Destroy(std::move(session_));
}

void Connection::Raise(const std::exception& e) {
  DbError error("");
  if (auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&e)) {
    error = ErrorFromStatus(fb->get_error_message(), fb->status_);
  } else if (auto* se = dynamic_cast<const soci::soci_error*>(&e)) {
    error = DbError::FromLibrary(se->get_error_message());
  } else if (auto* de = dynamic_cast<const DbError*>(&e)) {
    error = *de;
  } else {
    error = DbError::FromLibrary(e.what());
  }
  if (error.ConnectionLost()) {
    DropSession(true);  // a dead attachment cannot be used again; the next use reconnects
    if (lost_handler_) lost_handler_(error.what());
  } else if (session_ && transaction_depth_ == 0) {
    try {
      session_->rollback();
    } catch (...) {
    }
  }
  throw error;
}

bool Connection::ReconnectForRetry(const std::exception& e, std::uint64_t generation_before) {
  auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&e);
  if (!fb || !ErrorFromStatus("", fb->status_).ConnectionLost()) return false;
  // A statement on an attachment it opened itself found no server there: nothing to make anew. Within a
  // transaction of several statements the earlier ones are gone with the link.
  if (generation_ != generation_before || transaction_depth_ > 0 || cursors_ > 0) return false;
  DropSession(true);
  try {
    Open();
  } catch (const DbError& failed) {
    if (failed.ConnectionLost() && lost_handler_) lost_handler_(failed.what());
    throw;
  }
  return true;
}

Transaction::Transaction(Connection& connection, Wait wait) : connection_(connection), lock_(connection.Mutex()) {
  if (connection_.transaction_depth_ == 0) {
    const std::uint64_t before = connection_.session_ ? connection_.generation_.load() : 0;
    for (int attempt = 0;; ++attempt) {
      try {
        connection_.Session().commit();  // close any implicit transaction left by an earlier read
        if (wait == Wait::No) BeginWithoutWaiting(connection_.Session());
        connection_.Session().begin();
        break;
      } catch (const std::exception& e) {
        if (attempt == 0 && connection_.ReconnectForRetry(e, before)) continue;
        connection_.Raise(e);
      }
    }
  }
  ++connection_.transaction_depth_;
  generation_ = connection_.generation_.load();
}

Transaction::~Transaction() {
  if (done_ || connection_.transaction_depth_ == 0 || generation_ != connection_.generation_) return;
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
  if (connection_.transaction_depth_ == 0 || generation_ != connection_.generation_ || !connection_.session_)
    throw DbError(connection_.name_ + ": соединение с базой данных прервалось, изменения не сохранены", 0, true);
  if (--connection_.transaction_depth_ == 0) {
    try {
      connection_.Session().commit();
    } catch (const std::exception& e) {
      connection_.Raise(e);
    }
  }
}

}  // namespace tv::sql
