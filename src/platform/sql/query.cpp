/*
 * Splits statement texts at their "?" markers outside quoted text, checks the marker count against
 * the parameters given, and runs statements under the connection's lock. A statement whose link
 * failed before it was sent is retried once after reconnecting. Query keeps the last statement in
 * pending_ under its own mutex and hands a copy to Run or to a Cursor. A Cursor's Impl holds the
 * connection's recursive lock and the prepared statement until the cursor is destroyed; the read
 * is then closed and, on the same attachment, committed.
 */
#include "platform/sql/query.h"

#include <cstdint>

#include "platform/sql/db_error.h"
#include "platform/sql/firebird_handles.h"
#include "platform/sql/prepared_statement.h"

namespace tv::sql {

namespace {

// Calls marker(n) for the n-th "?" outside quoted text and text(c) for every other character.
template <class Marker, class Other>
void WalkPlaceholders(const std::string& text, Marker marker, Other other) {
  size_t n = 0;
  // A doubled quote inside a literal closes and reopens it, so "'it''s ?'" stays quoted to its end
  // and its "?" is not a marker.
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
      other(c);
    } else if (c == '\'' || c == '"') {
      quote = c;
      other(c);
    } else if (c == '?') {
      // Markers are numbered from 1 in text order.
      marker(++n);
    } else {
      other(c);
    }
  }
}

}  // namespace

std::string NumberPlaceholders(const std::string& text, size_t* count) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t n = 0;
  WalkPlaceholders(
      text, [&](size_t i) { out += ":p" + std::to_string(n = i); }, [&](char c) { out += c; });
  if (count) *count = n;
  return out;
}

std::vector<std::string> SplitAtPlaceholders(const std::string& text) {
  // Starts with one empty piece: "x=? ,?" gives "x=", " ," and "", and text without markers gives
  // itself alone.
  std::vector<std::string> pieces(1);
  WalkPlaceholders(
      text, [&](size_t) { pieces.emplace_back(); }, [&](char c) { pieces.back() += c; });
  return pieces;
}

size_t CountPlaceholders(const std::string& text) {
  size_t n = 0;
  WalkPlaceholders(text, [&](size_t i) { n = i; }, [](char) {});
  return n;
}

namespace {

void CheckParamCount(const Statement& s) {
  // Fails before any lock is taken or anything is prepared.
  const size_t markers = CountPlaceholders(s.text);
  if (markers != s.params.size())
    throw DbError("В запросе " + std::to_string(markers) + " параметров, передано " +
                  std::to_string(s.params.size()));
}

}  // namespace

namespace {

// Runs one statement's first step: start (the statement prepared, its transaction begun) and then the
// rest. A lost link seen before the statement went for execution, on an attachment that stood idle, is
// met by attaching anew and starting once more (Connection::ReconnectForRetry); any other failure is
// raised. Call with the connection's lock held.
template <class Start, class Rest>
auto RunOnce(Connection& connection, Start start, Rest rest) {
  // The generation the attempt began on, 0 when not connected, lets ReconnectForRetry tell whether
  // the attachment changed meanwhile.
  const std::uint64_t before = connection.Connected() ? connection.Generation() : 0;
  for (int attempt = 0;; ++attempt) {
    bool sent = false;
    try {
      auto started = start();
      // Set only once start has returned, so a failure inside rest, after the statement may have
      // reached the database, is never retried.
      sent = true;
      return rest(started);
    } catch (const DbError&) {
      throw;
    } catch (const std::exception& e) {
      if (attempt == 0 && !sent && connection.ReconnectForRetry(e, before)) continue;
      connection.Raise(e);
    }
  }
}

}  // namespace

void Run(Connection& connection, const Statement& s) {
  CheckParamCount(s);
  std::lock_guard lock(connection.Mutex());
  connection.ObserveStatement(s);
  RunOnce(
      connection, [&] { return connection.Prepare(s.text); },
      [&](const std::shared_ptr<PreparedStatement>& st) {
        st->Execute(TransactionOf(connection.Session()), s.params);
        return 0;
      });
}

struct Cursor::Impl {
  Connection& connection;
  // Held for the cursor's whole life: other threads wait on the connection until it is destroyed.
  std::unique_lock<std::recursive_mutex> lock;
  std::shared_ptr<PreparedStatement> st;
  std::vector<ValueView> views;
  std::uint64_t generation = 0;  // the attachment the statement runs on
  bool done = false;

  explicit Impl(Connection& c) : connection(c), lock(c.Mutex()) { connection.CursorOpened(); }
  ~Impl() { connection.CursorClosed(); }
};

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Cursor::~Cursor() {
  // Ends the open read before this cursor drops its reference to the statement.
  impl_->st->Close();
  impl_->st.reset();
  // After a reconnect the old transaction is gone, so nothing is committed; a failing commit is
  // swallowed because a destructor must not throw.
  if (impl_->generation != impl_->connection.Generation()) return;  // its attachment is gone
  try {
    impl_->connection.AutoCommit();
  } catch (...) {
  }
}

const std::vector<Column>& Cursor::Columns() const { return impl_->st->Columns(); }

bool Cursor::NextViews(std::vector<ValueView>& row) {
  Impl& c = *impl_;
  // After the end or a failure, further calls return false without touching the statement.
  if (c.done) return false;
  try {
    if (c.st->Fetch(row)) return true;
    c.done = true;
    return false;
  } catch (const DbError&) {
    throw;
  } catch (const std::exception& e) {
    c.done = true;
    c.connection.Raise(e);
  }
}

bool Cursor::Next(std::vector<Value>& out) {
  if (!NextViews(impl_->views)) return false;
  out.resize(impl_->views.size());
  // Each view is copied into a Value because views last only until the next Fetch.
  for (size_t i = 0; i < out.size(); ++i) out[i] = impl_->views[i].ToValue();
  return true;
}

Query::Query(std::string name, Connection& connection) : name_(std::move(name)), connection_(connection) {}

void Query::Execute(const Statement& s) {
  CheckParamCount(s);
  {
    std::lock_guard g(mutex_);
    // Skips assigning pending_ to itself when it is the statement passed.
    if (&s != &pending_) pending_ = s;
  }
  // The lock is recursive, so Run takes it again on this thread; holding it across Run and
  // AutoCommit keeps other threads' statements from running between them.
  std::lock_guard lock(connection_.Mutex());
  Run(connection_, s);
  connection_.AutoCommit();
}

std::unique_ptr<Cursor> Query::Open(const Statement& s) {
  CheckParamCount(s);
  {
    std::lock_guard g(mutex_);
    if (&s != &pending_) pending_ = s;
  }
  std::lock_guard lock(connection_.Mutex());
  connection_.ObserveStatement(s);
  // The Impl below takes the lock once more and keeps it after this guard releases at return.
  std::shared_ptr<PreparedStatement> st = RunOnce(
      connection_, [&] { return connection_.Prepare(s.text); },
      [&](std::shared_ptr<PreparedStatement> prepared) {
        prepared->Execute(TransactionOf(connection_.Session()), s.params);
        return prepared;
      });
  // The cursor holds the connection's lock from here until it ends.
  auto impl = std::make_unique<Cursor::Impl>(connection_);
  impl->st = std::move(st);
  impl->generation = connection_.Generation();
  return std::unique_ptr<Cursor>(new Cursor(std::move(impl)));
}

ResultSet Query::Select(const Statement& s) {
  auto cursor = Open(s);
  // The cursor is destroyed on return, committing the read.
  return ReadAll(*cursor);
}

void Query::SetSQL(std::string text) {
  std::lock_guard g(mutex_);
  pending_ = Statement{std::move(text), {}};
}

Query& Query::Param(Value value) {
  std::lock_guard g(mutex_);
  pending_.params.push_back(std::move(value));
  return *this;
}

void Query::ExecSQL() {
  Statement s;
  {
    std::lock_guard g(mutex_);
    // A copy taken under the mutex, so the run is unaffected by concurrent SetSQL or Param calls.
    s = pending_;
  }
  Execute(s);
}

std::unique_ptr<Cursor> Query::Open() {
  Statement s;
  {
    std::lock_guard g(mutex_);
    s = pending_;
  }
  return Open(s);
}

std::string Query::SQL() const {
  std::lock_guard g(mutex_);
  return pending_.text;
}

}  // namespace tv::sql
