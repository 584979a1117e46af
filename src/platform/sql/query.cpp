#include "platform/sql/query.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <cstdio>
#include <deque>

#include "platform/sql/db_error.h"

namespace tv::sql {

std::string NumberPlaceholders(const std::string& text, size_t* count) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t n = 0;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += ":p" + std::to_string(++n);
    } else {
      out += c;
    }
  }
  if (count) *count = n;
  return out;
}

namespace {

// Storage that outlives the statement for each bound value.
struct Bound {
  std::string text;
  long long integer = 0;
  double real = 0;
  soci::indicator ind = soci::i_ok;
};

// The parameter types the database reported when the statement was prepared.
enum class ParamKind { Text, Real, Other };

std::vector<ParamKind> ParamKinds(soci::statement& st) {
  std::vector<ParamKind> kinds;
  // Every session is made by the Firebird factory, so the backend is always Firebird's (whose type
  // information the library does not export, hence no dynamic_cast).
  auto* fb = static_cast<soci::firebird_statement_backend*>(st.get_backend());
  if (!fb || !fb->sqlda2p_) return kinds;
  for (short i = 0; i < fb->sqlda2p_->sqld; ++i) {
    switch (fb->sqlda2p_->sqlvar[i].sqltype & ~1) {
      case SQL_TEXT:
      case SQL_VARYING: kinds.push_back(ParamKind::Text); break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_D_FLOAT: kinds.push_back(ParamKind::Real); break;
      default: kinds.push_back(ParamKind::Other); break;
    }
  }
  return kinds;
}

// Values are bound in the form the column takes: the statements quote numbers as text ('12.50') and
// write numbers into text columns, as the database would convert literals.
void BindAll(soci::statement& st, const std::vector<Value>& params, std::deque<Bound>& store) {
  const std::vector<ParamKind> kinds = ParamKinds(st);
  for (size_t i = 0; i < params.size(); ++i) {
    const Value& original = params[i];
    const ParamKind kind = i < kinds.size() ? kinds[i] : ParamKind::Other;
    Value v = original;
    if (kind == ParamKind::Text && v.IsNumber()) v = Value(original.AsText());
    if (kind == ParamKind::Real && v.IsText()) {
      if (auto x = ParseDecimal(v.Text()))
        v = Value(*x);
      else if (v.Text().empty())
        v = Value();
      else
        throw DbError("Значение \"" + v.Text() + "\" не является числом");
    }
    Bound& b = store.emplace_back();
    if (v.IsInteger()) {
      b.integer = v.Integer();
      st.exchange(soci::use(b.integer, b.ind));
    } else if (v.IsFloat()) {
      b.real = v.Float();
      st.exchange(soci::use(b.real, b.ind));
    } else {
      if (v.IsNull())
        b.ind = soci::i_null;
      else
        b.text = v.Text();
      st.exchange(soci::use(b.text, b.ind));
    }
  }
}

std::string TmToText(const std::tm& t) {
  char buf[96];
  if (t.tm_hour || t.tm_min || t.tm_sec)
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
  else
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buf;
}

void CheckParamCount(const Statement& s, size_t markers) {
  if (markers != s.params.size())
    throw DbError("В запросе " + std::to_string(markers) + " параметров, передано " +
                  std::to_string(s.params.size()));
}

}  // namespace

struct Cursor::Impl {
  Connection& connection;
  std::unique_lock<std::recursive_mutex> lock;
  std::deque<Bound> store;
  soci::row row;
  std::optional<soci::statement> st;
  std::vector<Column> columns;
  std::vector<soci::data_type> types;
  bool has_row = false;  // the first row is fetched by execute
  bool done = false;

  explicit Impl(Connection& c) : connection(c), lock(c.Mutex()) {}
};

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Cursor::~Cursor() {
  impl_->st.reset();
  try {
    impl_->connection.AutoCommit();
  } catch (...) {
  }
}

const std::vector<Column>& Cursor::Columns() const { return impl_->columns; }

bool Cursor::Next(std::vector<Value>& out) {
  Impl& c = *impl_;
  if (c.done) return false;
  try {
    if (!c.has_row) {
      if (!c.st->fetch()) {
        c.done = true;
        return false;
      }
    }
    c.has_row = false;
    const size_t n = c.types.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      if (c.row.get_indicator(i) == soci::i_null) {
        out[i] = Value();
        continue;
      }
      switch (c.types[i]) {
        case soci::dt_string: out[i] = Value(c.row.get<std::string>(i)); break;
        case soci::dt_double: out[i] = Value(c.row.get<double>(i)); break;
        case soci::dt_integer: out[i] = Value(static_cast<long long>(c.row.get<int>(i))); break;
        case soci::dt_long_long: out[i] = Value(c.row.get<long long>(i)); break;
        case soci::dt_unsigned_long_long:
          out[i] = Value(static_cast<long long>(c.row.get<unsigned long long>(i)));
          break;
        case soci::dt_date: out[i] = Value(TmToText(c.row.get<std::tm>(i))); break;
        default: out[i] = Value(); break;
      }
    }
    return true;
  } catch (const DbError&) {
    throw;
  } catch (const std::exception& e) {
    c.done = true;
    c.connection.Raise(e);
  }
}

Query::Query(std::string name, Connection& connection) : name_(std::move(name)), connection_(connection) {}

void Query::Execute(const Statement& s) {
  size_t markers = 0;
  std::string text = NumberPlaceholders(s.text, &markers);
  CheckParamCount(s, markers);
  {
    std::lock_guard g(mutex_);
    if (&s != &pending_) pending_ = s;
  }
  std::lock_guard lock(connection_.Mutex());
  try {
    std::deque<Bound> store;
    soci::session& session = connection_.Session();
    soci::statement st(session);
    st.alloc();
    st.prepare(text);
    BindAll(st, s.params, store);
    st.define_and_bind();
    st.execute(true);
  } catch (const DbError&) {
    throw;
  } catch (const std::exception& e) {
    connection_.Raise(e);
  }
  connection_.AutoCommit();
}

std::unique_ptr<Cursor> Query::Open(const Statement& s) {
  size_t markers = 0;
  std::string text = NumberPlaceholders(s.text, &markers);
  CheckParamCount(s, markers);
  {
    std::lock_guard g(mutex_);
    if (&s != &pending_) pending_ = s;
  }
  auto impl = std::make_unique<Cursor::Impl>(connection_);
  try {
    soci::session& session = connection_.Session();
    impl->st.emplace(session);
    soci::statement& st = *impl->st;
    st.alloc();
    st.prepare(text);
    st.exchange(soci::into(impl->row));
    BindAll(st, s.params, impl->store);
    st.define_and_bind();
    impl->has_row = st.execute(true);
    impl->done = !impl->has_row;
    for (size_t i = 0; i < impl->row.size(); ++i) {
      const soci::column_properties& p = impl->row.get_properties(i);
      Column col{p.get_name(), FieldType::Text};
      switch (p.get_data_type()) {
        case soci::dt_double: col.type = FieldType::Float; break;
        case soci::dt_integer:
        case soci::dt_long_long:
        case soci::dt_unsigned_long_long: col.type = FieldType::Integer; break;
        default: break;
      }
      impl->columns.push_back(std::move(col));
      impl->types.push_back(p.get_data_type());
    }
  } catch (const DbError&) {
    throw;
  } catch (const std::exception& e) {
    impl->st.reset();
    connection_.Raise(e);
  }
  return std::unique_ptr<Cursor>(new Cursor(std::move(impl)));
}

ResultSet Query::Select(const Statement& s) {
  auto cursor = Open(s);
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
