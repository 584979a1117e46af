/*
 * Drives the Firebird client directly: the constructor attaches, Begin and Commit bracket the one
 * open transaction, and FetchAll and Run both go through Prepare, which prepares a text once under
 * that transaction and caches it with its descriptors and buffers. Both close a select's cursor
 * but keep the statement for the next call with the same text, and any error status becomes a
 * runtime_error with the client's messages.
 */
#include "raw_client.h"

#include <cstring>
#include <stdexcept>

namespace tv::bench {

namespace {

// fb_interpret advances `at` through the status vector, one message per call, until it is
// exhausted.
[[noreturn]] void Fail(const ISC_STATUS* status) {
  char line[512];
  const ISC_STATUS* at = status;
  std::string message;
  while (fb_interpret(line, sizeof line, &at)) message += std::string(line) + "\n";
  throw std::runtime_error(message);
}

void Check(const ISC_STATUS* status) {
  // An error vector starts with 1 followed by a nonzero code.
  if (status[0] == 1 && status[1]) Fail(status);
}

struct Descriptor {
  std::vector<char> storage;
  XSQLDA* Get() { return reinterpret_cast<XSQLDA*>(storage.data()); }
  // Reallocates the zeroed storage, so any XSQLDA pointer taken before is stale; Prepare reassigns
  // after each Make.
  XSQLDA* Make(short vars) {
    storage.assign(XSQLDA_LENGTH(vars), 0);
    Get()->version = SQLDA_VERSION1;
    Get()->sqln = vars;
    return Get();
  }
};

}  // namespace

struct RawClient::Prepared {
  isc_stmt_handle handle = 0;
  Descriptor in, out;
  bool select = false;
  // The row's buffers, one per column, and the parameters' (a text, a number, a null flag each).
  std::vector<std::vector<char>> cells;
  std::vector<short> cell_nulls;
  std::vector<double> numbers;
  std::vector<short> param_nulls;

  // Numbers go as doubles (42 as 42.0), everything else as text, and a null as empty text with its
  // flag at -1; the type plus one marks sqlind as used. The pointers aim into numbers, param_nulls
  // and the caller's strings, which must stay put until execute.
  void Bind(const std::vector<Value>& params) {
    XSQLDA* d = in.Get();
    numbers.resize(params.size());
    param_nulls.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      XSQLVAR& v = d->sqlvar[i];
      const Value& p = params[i];
      v.sqlind = &param_nulls[i];
      param_nulls[i] = p.IsNull() ? -1 : 0;
      v.sqlscale = 0;
      if (p.IsNumber()) {
        numbers[i] = p.IsInteger() ? static_cast<double>(p.Integer()) : p.Float();
        v.sqltype = SQL_DOUBLE + 1;
        v.sqllen = sizeof(double);
        v.sqldata = reinterpret_cast<char*>(&numbers[i]);
      } else {
        static const std::string kNone;
        const std::string& text = p.IsText() ? p.Text() : kNone;
        v.sqltype = SQL_TEXT + 1;
        v.sqllen = static_cast<short>(text.size());
        v.sqldata = const_cast<char*>(text.data());  // read only by the client
      }
    }
  }

  void MakeRowBuffers() {
    XSQLDA* d = out.Get();
    cells.resize(static_cast<size_t>(d->sqld));
    cell_nulls.resize(static_cast<size_t>(d->sqld));
    for (short i = 0; i < d->sqld; ++i) {
      XSQLVAR& v = d->sqlvar[i];
      // Room for sqllen plus a VARCHAR's two-byte length prefix, and eight bytes more.
      cells[static_cast<size_t>(i)].resize(static_cast<size_t>(v.sqllen) + 2 + 8);
      v.sqldata = cells[static_cast<size_t>(i)].data();
      v.sqlind = &cell_nulls[static_cast<size_t>(i)];
    }
  }
};

RawClient::RawClient(const std::string& database) {
  // A version byte, then item, one-byte length and value for each entry.
  std::string dpb = {static_cast<char>(isc_dpb_version1)};
  auto add = [&dpb](char item, const std::string& value) {
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
  };
  add(isc_dpb_user_name, "SYSDBA");
  add(isc_dpb_lc_ctype, "UTF8");
  ISC_STATUS_ARRAY status;
  isc_attach_database(status, 0, database.c_str(), &attachment_, static_cast<short>(dpb.size()), dpb.data());
  Check(status);
}

RawClient::~RawClient() {
  ISC_STATUS_ARRAY status;
  // Statuses go unchecked, so the destructor throws nothing; a transaction still open is rolled
  // back.
  for (auto& [text, p] : prepared_) isc_dsql_free_statement(status, &p->handle, DSQL_drop);
  if (transaction_) isc_rollback_transaction(status, &transaction_);
  isc_detach_database(status, &attachment_);
}

void RawClient::Begin() {
  ISC_STATUS_ARRAY status;
  isc_start_transaction(status, &transaction_, 1, &attachment_, 0, nullptr);
  Check(status);
}

void RawClient::Commit() {
  ISC_STATUS_ARRAY status;
  isc_commit_transaction(status, &transaction_);
  Check(status);
}

RawClient::Prepared& RawClient::Prepare(const std::string& text) {
  auto& slot = prepared_[text];
  if (slot) return *slot;
  auto p = std::make_unique<Prepared>();
  ISC_STATUS_ARRAY status;
  isc_dsql_allocate_statement(status, &attachment_, &p->handle);
  Check(status);
  // Thirty-two columns first; a statement with more is described again at its true size.
  XSQLDA* out = p->out.Make(32);
  isc_dsql_prepare(status, &transaction_, &p->handle, 0, text.c_str(), SQL_DIALECT_V6, out);
  Check(status);
  if (out->sqld > out->sqln) {
    out = p->out.Make(out->sqld);
    isc_dsql_describe(status, &p->handle, SQL_DIALECT_V6, out);
    Check(status);
  }
  XSQLDA* in = p->in.Make(32);
  isc_dsql_describe_bind(status, &p->handle, SQL_DIALECT_V6, in);
  Check(status);
  if (in->sqld > in->sqln) {
    in = p->in.Make(in->sqld);
    isc_dsql_describe_bind(status, &p->handle, SQL_DIALECT_V6, in);
    Check(status);
  }
  // The reply is the item byte, a two-byte little-endian length, then the statement type in that
  // many bytes.
  char item = isc_info_sql_stmt_type, info[16] = {};
  isc_dsql_sql_info(status, &p->handle, 1, &item, sizeof info, info);
  Check(status);
  p->select = isc_vax_integer(info + 3, static_cast<short>(isc_vax_integer(info + 1, 2))) == isc_info_sql_stmt_select;
  p->MakeRowBuffers();
  slot = std::move(p);
  return *slot;
}

size_t RawClient::FetchAll(const std::string& select) {
  Prepared& p = Prepare(select);
  ISC_STATUS_ARRAY status;
  isc_dsql_execute(status, &transaction_, &p.handle, SQL_DIALECT_V6, nullptr);
  Check(status);
  size_t rows = 0;
  while (true) {
    const ISC_STATUS rc = isc_dsql_fetch(status, &p.handle, SQL_DIALECT_V6, p.out.Get());
    // 100 marks the cursor's end; each row overwrites the last in the column buffers.
    if (rc == 100) break;
    Check(status);
    ++rows;
  }
  isc_dsql_free_statement(status, &p.handle, DSQL_close);
  Check(status);
  return rows;
}

void RawClient::Run(const sql::Statement& statement) {
  Prepared& p = Prepare(statement.text);
  p.Bind(statement.params);
  ISC_STATUS_ARRAY status;
  // A non-select with output columns gets its single row back through execute2; a select only
  // opens a cursor, closed unfetched right after.
  XSQLDA* out = !p.select && p.out.Get()->sqld > 0 ? p.out.Get() : nullptr;
  isc_dsql_execute2(status, &transaction_, &p.handle, SQL_DIALECT_V6, p.in.Get(), out);
  Check(status);
  if (p.select) {
    isc_dsql_free_statement(status, &p.handle, DSQL_close);
    Check(status);
  }
}

}  // namespace tv::bench
