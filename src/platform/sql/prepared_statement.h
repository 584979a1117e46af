#pragma once
// One statement prepared on an attachment through the Firebird client's own interface: prepared once,
// run as often as needed with new parameters, its rows fetched into buffers of its own and read in place.
// Preparing is what a statement costs most on the client's side, so the query objects keep these in
// a cache per connection (StatementCache) instead of preparing each statement anew.
//
// Parameters are bound in the form the database reports for them: a number written into a text
// parameter goes as its text; a text for a floating-point parameter is read with a point or a comma
// (empty text is null, other text is refused); a text for any other parameter goes as text and the
// database converts it as it would a quoted literal. Columns read as SOCI's dynamic rows always read
// them: texts (CHAR padded as stored), whole numbers, floating point (scaled numbers too) and dates as
// "dd.mm.yyyy" (with the time when there is one).
//
// Failures throw soci::firebird_soci_error (with the status vector) or soci::soci_error, the exceptions
// Connection::Raise turns into DbError.

#include <ibase.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/value/row_source.h"

namespace tv::sql {

class PreparedStatement {
 public:
  // text holds "?" for each parameter.
  PreparedStatement(isc_db_handle* attachment, isc_tr_handle* transaction, const std::string& text);
  ~PreparedStatement();  // frees the statement unless abandoned
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  size_t ParamCount() const { return params_.size(); }
  // A parameter as the database described it: its type code (without the null flag), scale, sub-type
  // (a text's character set) and length in bytes.
  struct ParamType {
    short type, scale, subtype, length;
  };
  ParamType ParamTypeOf(size_t i) const {
    const Param& p = params_[i];
    return {p.type, p.scale, p.subtype, p.length};
  }
  // isc_info_sql_stmt_select, _insert, _update, _delete, ...
  int Kind() const { return type_; }
  // Statements that change the database's structure are prepared afresh each time, never kept.
  bool Keepable() const { return !ddl_; }
  const std::vector<Column>& Columns() const { return columns_; }

  // Binds the values and runs the statement in the transaction; a select's rows then come from Fetch.
  void Execute(isc_tr_handle* transaction, const std::vector<Value>& params);
  // The next row as views into the fetch buffers, valid until the next Fetch or Close; false at the end.
  bool Fetch(std::vector<ValueView>& row);
  // Ends the reading of a select's rows (a no-op when none is open).
  void Close();
  // The attachment is gone: its statements went with it, and the handle is not freed again.
  void Abandon() { handle_ = 0; }

 private:
  struct Param {
    short type, scale, subtype, length;  // as the database described it
    std::string buffer;                  // what is bound for the current execution
    short null = 0;
  };
  struct Out {
    short type, scale;
    size_t offset;  // of its data in out_buffer_
    size_t length = 0;  // a fixed text's bytes
    short null = 0;
    std::string text;  // a date's text form
  };
  void BindParam(size_t i, const Value& v);
  inline void CellInto(size_t col, ValueView& cell);
  static ValueView DateCell(Out& o, const char* data);

  isc_stmt_handle handle_ = 0;
  std::vector<char> in_sqlda_, out_sqlda_;  // XSQLDA storage
  std::vector<Param> params_;
  std::vector<Out> outs_;
  std::vector<std::int64_t> out_buffer_;  // eight-byte aligned
  std::vector<Column> columns_;
  int type_ = 0;  // isc_info_sql_stmt_*
  bool ddl_ = false;
  bool open_ = false;       // a select's rows are being read
  bool pending_ = false;    // a procedure's single row waits for Fetch
};

// Throws the failure a status vector tells of as soci::firebird_soci_error, worded as the database
// library words it (every message of the vector, one per line).
[[noreturn]] void ThrowStatus(const ISC_STATUS* status);

}  // namespace tv::sql
