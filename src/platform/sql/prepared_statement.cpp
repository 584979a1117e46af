/*
 * Runs Firebird DSQL statements through the client API directly and turns the engine's status
 * vectors into exceptions. The constructor allocates, prepares and describes a statement's inputs
 * and outputs into XSQLDA descriptors, and gives every result column a slot in one shared output
 * buffer. Execute closes any earlier cursor, binds each Value by converting it to suit the
 * parameter's kind, and runs the statement in the given transaction. Fetch then fills a row of
 * ValueViews that point into that buffer. An executable procedure with outputs instead returns its
 * one row from the execute call itself, and the next Fetch hands that row out.
 */
#include "platform/sql/prepared_statement.h"

#include <soci/firebird/soci-firebird.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sql/db_error.h"

namespace tv::sql {

namespace {

// The XSQLDA lives inside the vector, so the next assign invalidates the returned pointer and any
// earlier Of() of the same storage.
XSQLDA* Descriptor(std::vector<char>& storage, short vars) {
  storage.assign(XSQLDA_LENGTH(vars), 0);
  auto* d = reinterpret_cast<XSQLDA*>(storage.data());
  d->version = SQLDA_VERSION1;
  d->sqln = vars;
  return d;
}

XSQLDA* Of(std::vector<char>& storage) { return reinterpret_cast<XSQLDA*>(storage.data()); }

int StatementType(isc_stmt_handle* handle) {
  ISC_STATUS_ARRAY status;
  char item = isc_info_sql_stmt_type;
  char buffer[16] = {};
  if (isc_dsql_sql_info(status, handle, 1, &item, sizeof buffer, buffer)) ThrowStatus(status);
  if (buffer[0] != isc_info_sql_stmt_type) throw soci::soci_error("Can't determine statement type.");
  // The reply is the item code, then a two-byte little-endian length, then the value, which is
  // that many bytes long.
  const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  return static_cast<int>(isc_vax_integer(buffer + 3, length));
}

bool IsText(short type) { return type == SQL_TEXT || type == SQL_VARYING; }
bool IsReal(short type) { return type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT; }
bool IsWhole(short type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }
bool IsDate(short type) { return type == SQL_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_TYPE_TIME; }

// A time of exactly midnight gives just dd.mm.yyyy; any nonzero hour, minute or second appends
// hh:mm:ss.
std::string TmToText(const std::tm& t) {
  char buf[96];
  if (t.tm_hour || t.tm_min || t.tm_sec)
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
  else
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buf;
}

// Room for a value of the given size, eight-byte aligned, at the end of the buffer; returns its offset.
size_t Place(std::vector<std::int64_t>& buffer, size_t bytes) {
  // For example, a buffer of 3 words given 10 bytes returns offset 24 and grows by 2 words to 5.
  const size_t offset = buffer.size() * 8;
  buffer.resize(buffer.size() + (bytes + 7) / 8);
  return offset;
}

}  // namespace

void ThrowStatus(const ISC_STATUS* status) {
  // Worded as the database library words it: every message of the vector, one per line.
  char line[512];
  const ISC_STATUS* at = status;
  std::string message;
  // fb_interpret advances `at` through the vector and returns 0 at its end; only the messages
  // after the first are preceded by a newline.
  if (fb_interpret(line, sizeof line, &at)) message = line;
  while (fb_interpret(line, sizeof line, &at)) message += "\n" + std::string(line);
  throw soci::firebird_soci_error(message, status);
}

PreparedStatement::PreparedStatement(isc_db_handle* attachment, isc_tr_handle* transaction, const std::string& text) {
  ISC_STATUS_ARRAY status;
  // A failure here leaves no handle to free, so the cleanup in the try block starts only after
  // this call.
  if (isc_dsql_allocate_statement(status, attachment, &handle_)) ThrowStatus(status);
  try {
    // Room for 16 columns is made first; when sqld reports more, the descriptor is remade at that
    // size and described again.
    XSQLDA* out = Descriptor(out_sqlda_, 16);
    if (isc_dsql_prepare(status, transaction, &handle_, 0, text.c_str(), SQL_DIALECT_V6, out)) ThrowStatus(status);
    if (out->sqld > out->sqln) {
      out = Descriptor(out_sqlda_, out->sqld);
      if (isc_dsql_describe(status, &handle_, SQL_DIALECT_V6, out)) ThrowStatus(status);
    }
    XSQLDA* in = Descriptor(in_sqlda_, 16);
    // Parameters are sized the same way: 16 first, then as many as sqld reports.
    if (isc_dsql_describe_bind(status, &handle_, SQL_DIALECT_V6, in)) ThrowStatus(status);
    if (in->sqld > in->sqln) {
      in = Descriptor(in_sqlda_, in->sqld);
      if (isc_dsql_describe_bind(status, &handle_, SQL_DIALECT_V6, in)) ThrowStatus(status);
    }
    type_ = StatementType(&handle_);
    ddl_ = type_ == isc_info_sql_stmt_ddl;

    params_.resize(static_cast<size_t>(in->sqld));
    for (short i = 0; i < in->sqld; ++i) {
      const XSQLVAR& v = in->sqlvar[i];
      Param& p = params_[static_cast<size_t>(i)];
      // The low bit of sqltype marks a nullable value; clearing it lets comparisons use the plain
      // SQL_ constants.
      p.type = static_cast<short>(v.sqltype & ~1);
      p.scale = v.sqlscale;
      p.subtype = v.sqlsubtype;
      p.length = v.sqllen;
    }

    outs_.resize(static_cast<size_t>(out->sqld));
    for (short i = 0; i < out->sqld; ++i) {
      XSQLVAR& v = out->sqlvar[i];
      Out& o = outs_[static_cast<size_t>(i)];
      o.type = static_cast<short>(v.sqltype & ~1);
      o.scale = v.sqlscale;
      o.length = static_cast<size_t>(v.sqllen);
      Column column{std::string(v.aliasname, static_cast<size_t>(v.aliasname_length)), FieldType::Text};
      // Whole numbers with a negative scale are fixed-point decimals and read as Float, while text
      // and dates read as Text; any other type, such as a blob, makes the constructor throw.
      if (IsReal(o.type) || (IsWhole(o.type) && o.scale < 0)) column.type = FieldType::Float;
      else if (IsWhole(o.type)) column.type = FieldType::Integer;
      else if (!IsText(o.type) && !IsDate(o.type))
        throw soci::soci_error("Type of column [" + std::to_string(i + 1) + "] \"" + column.name +
                               "\" is not supported for dynamic queries");
      columns_.push_back(std::move(column));
      // A VARYING value is preceded by its two-byte length, hence the two extra bytes.
      o.offset = Place(out_buffer_, static_cast<size_t>(v.sqllen) + (o.type == SQL_VARYING ? 2 : 0));
    }
    // The buffer is complete: now its addresses hold.
    for (size_t i = 0; i < outs_.size(); ++i) {
      XSQLVAR& v = out->sqlvar[i];
      v.sqldata = reinterpret_cast<char*>(out_buffer_.data()) + outs_[i].offset;
      // Each indicator lives in its Out, and outs_ is not resized afterwards, so these addresses
      // stay valid.
      v.sqlind = &outs_[i].null;
    }
  } catch (...) {
    // The handle is freed before rethrowing, so a failed construction leaks no statement.
    isc_dsql_free_statement(status, &handle_, DSQL_drop);
    throw;
  }
}

PreparedStatement::~PreparedStatement() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  isc_dsql_free_statement(status, &handle_, DSQL_drop);  // nothing to do about a failure here
}

void PreparedStatement::BindParam(size_t i, const Value& v) {
  // i must be below params_.size(); Execute checks the count before calling this.
  Param& p = params_[i];
  XSQLVAR& var = Of(in_sqlda_)->sqlvar[i];
  // Each non-null value is sent in a type chosen here (VARYING, DOUBLE or INT64) rather than the
  // column's own, and the engine converts it. The low bit is set so that sqlind is read, and
  // prefix is 2 for VARYING's length.
  auto bind = [&](short type, short length, short subtype, const void* data, size_t size, size_t prefix) {
    p.buffer.resize(prefix + size);
    if (prefix) {
      const auto n = static_cast<short>(size);
      std::memcpy(p.buffer.data(), &n, sizeof n);
    }
    if (size) std::memcpy(p.buffer.data() + prefix, data, size);
    var.sqltype = static_cast<short>(type | 1);
    var.sqllen = length;
    var.sqlscale = 0;
    var.sqlsubtype = subtype;
    var.sqldata = p.buffer.data();
    p.null = 0;
    var.sqlind = &p.null;
  };
  auto text = [&](std::string_view t, short charset) {
    // Text over 32765 bytes, or longer than a text column's declared byte length, is refused
    // before it reaches the engine.
    if (t.size() > 32765 || (IsText(p.type) && t.size() > static_cast<size_t>(p.length)))
      // Marked as the engine marks a truncation, so that callers word it alike; the value itself, which
      // may be megabytes long, is not repeated.
      throw DbError("A value of " + std::to_string(t.size()) + " bytes is too long to be stored in column " +
                        std::to_string(i + 1) + " of size " + std::to_string(p.length) + " bytes",
                    isc_string_truncation);
    bind(SQL_VARYING, static_cast<short>(t.size()), charset, t.data(), t.size(), sizeof(short));
  };
  auto real = [&](double x) { bind(SQL_DOUBLE, sizeof x, 0, &x, sizeof x, 0); };

  if (v.IsNull()) {
    // NULL is sent in the parameter's own described type, with a zeroed buffer of its length plus
    // eight bytes and the indicator set to -1.
    p.buffer.assign(static_cast<size_t>(p.length) + 8, '\0');
    var.sqltype = static_cast<short>(p.type | 1);
    var.sqllen = p.length;
    var.sqlscale = p.scale;
    var.sqlsubtype = p.subtype;
    var.sqldata = p.buffer.data();
    p.null = -1;
    var.sqlind = &p.null;
    return;
  }
  if (IsText(p.type)) {
    // Non-text values go to a text column in their AsText form, with the column's character set as
    // the subtype.
    if (v.IsText()) text(v.Text(), p.subtype);
    else text(v.AsText(), p.subtype);
    return;
  }
  if (IsReal(p.type)) {
    // For a real column, a number is bound as it is, text is parsed as a decimal, empty text
    // becomes NULL, and any other text is refused.
    if (v.IsNumber()) return real(*v.AsNumber());
    if (const auto x = ParseDecimal(v.Text())) return real(*x);
    if (v.Text().empty()) return BindParam(i, Value());
    throw DbError("Значение \"" + v.Text() + "\" не является числом");
  }
  // Text for a whole-number or date column goes as VARYING with subtype 0, and the engine converts
  // it.
  if (v.IsText()) return text(v.Text(), 0);  // the database reads it as it would a quoted literal
  if (v.IsFloat()) {
    // A fractional value for a whole-number column with no scale is refused; a scaled column
    // receives it as a DOUBLE.
    if (IsWhole(p.type) && p.scale >= 0)
      throw soci::soci_error("Can't convert non-integral value to integral column type");
    return real(v.Float());
  }
  // Everything left is an integer and goes as INT64.
  const std::int64_t n = v.Integer();
  bind(SQL_INT64, sizeof n, 0, &n, sizeof n, 0);
}

void PreparedStatement::Execute(isc_tr_handle* transaction, const std::vector<Value>& params) {
  // Closing first drops a cursor or a pending procedure row left by the previous execution.
  Close();
  if (params.size() != params_.size())
    throw soci::soci_error("Incorrect number of use variables. Expected " + std::to_string(params_.size()) +
                           ", got " + std::to_string(params.size()));
  for (size_t i = 0; i < params.size(); ++i) BindParam(i, params[i]);
  // With no parameters, the input descriptor is passed as null.
  XSQLDA* in = params_.empty() ? nullptr : Of(in_sqlda_);
  ISC_STATUS_ARRAY status;
  // execute2 writes the procedure's single row straight into the output buffer, and pending_ makes
  // the next Fetch return it without calling isc_dsql_fetch.
  if (type_ == isc_info_sql_stmt_exec_procedure && !outs_.empty()) {
    if (isc_dsql_execute2(status, transaction, &handle_, SQL_DIALECT_V6, in, Of(out_sqlda_))) ThrowStatus(status);
    pending_ = true;
    return;
  }
  if (isc_dsql_execute(status, transaction, &handle_, SQL_DIALECT_V6, in)) ThrowStatus(status);
  // Only a statement with result columns leaves a cursor open to fetch from.
  open_ = !outs_.empty();
}

void PreparedStatement::Close() {
  // pending_ is cleared even when no cursor is open, so a procedure's unread row is discarded.
  pending_ = false;
  if (!open_) return;
  open_ = false;
  ISC_STATUS_ARRAY status;
  isc_dsql_free_statement(status, &handle_, DSQL_close);  // a cursor the database closed already is fine
}

// Inline in Fetch's loop: each kind's cell is written into the row straight from the buffer (a view made
// apart and then copied would be read back before its parts are stored); dates, rare in a fetch, take
// their text form out of line.
inline void PreparedStatement::CellInto(size_t col, ValueView& cell) {
  Out& o = outs_[col];
  // The engine writes -1 into the indicator for a NULL value.
  if (o.null == -1) {
    cell = ValueView();
    return;
  }
  const char* data = reinterpret_cast<const char*>(out_buffer_.data()) + o.offset;
  auto whole = [&](std::int64_t n) {
    if (o.scale >= 0) {
      cell = ValueView::OfInteger(n);
      return;
    }
    // For example, scale -2 and n 12345 give tens of 100 and a cell of 123.45.
    double tens = 1;
    for (int s = 0; s > o.scale; --s) tens *= 10;
    cell = ValueView::OfFloat(static_cast<double>(n) / tens);
  };
  switch (o.type) {
    case SQL_VARYING: {
      short n;
      std::memcpy(&n, data, sizeof n);
      cell = ValueView::OfText({data + sizeof n, static_cast<size_t>(n)});
      return;
    }
    // Fixed-length text keeps its full declared length, trailing padding included.
    case SQL_TEXT: cell = ValueView::OfText({data, o.length}); return;
    case SQL_SHORT: {
      std::int16_t n;
      std::memcpy(&n, data, sizeof n);
      whole(n);
      return;
    }
    case SQL_LONG: {
      std::int32_t n;
      std::memcpy(&n, data, sizeof n);
      whole(n);
      return;
    }
    case SQL_INT64: {
      std::int64_t n;
      std::memcpy(&n, data, sizeof n);
      whole(n);
      return;
    }
    case SQL_FLOAT: {
      float x;
      std::memcpy(&x, data, sizeof x);
      cell = ValueView::OfFloat(x);
      return;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double x;
      std::memcpy(&x, data, sizeof x);
      cell = ValueView::OfFloat(x);
      return;
    }
    default: break;
  }
  // Only dates and times reach this point, since the constructor refused every other type.
  cell = DateCell(o, data);
}

ValueView PreparedStatement::DateCell(Out& o, const char* data) {
  std::tm t{};
  if (o.type == SQL_TIMESTAMP) {
    ISC_TIMESTAMP stamp;
    std::memcpy(&stamp, data, sizeof stamp);
    isc_decode_timestamp(&stamp, &t);
  } else if (o.type == SQL_TYPE_DATE) {
    ISC_DATE date;
    std::memcpy(&date, data, sizeof date);
    isc_decode_sql_date(&date, &t);
  } else {
    ISC_TIME time;
    std::memcpy(&time, data, sizeof time);
    isc_decode_sql_time(&time, &t);
  }
  // The text is kept in the column's Out, so the view stays valid until that column's next date is
  // decoded.
  o.text = TmToText(t);
  return ValueView::OfText(o.text);
}

bool PreparedStatement::Fetch(std::vector<ValueView>& row) {
  if (pending_) {
    pending_ = false;
  } else {
    if (!open_) return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, &handle_, SQL_DIALECT_V6, Of(out_sqlda_));
    // 100 is the engine's end-of-rows result: the cursor is closed and false is returned.
    if (result == 100) {
      Close();
      return false;
    }
    if (result) {
      // A failed fetch marks the cursor closed before throwing, so a later Close does not free it
      // again.
      open_ = false;
      ThrowStatus(status);
    }
  }
  // The views point into out_buffer_ and into each Out's text, so a row is valid only until the
  // next Fetch or Execute.
  row.resize(outs_.size());
  for (size_t i = 0; i < outs_.size(); ++i) CellInto(i, row[i]);
  return true;
}

}  // namespace tv::sql
