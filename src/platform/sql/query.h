#pragma once
// A query object on one connection (PassTable, PassTable2, PassTable3, smstab): a statement text with
// positional parameters ("?" in the text, bound in order), run as a command or opened as a result.
// Outside values always travel as parameters, never inside the text. Each statement text is prepared
// once per attachment and reused (see StatementCache).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sql/connection.h"
#include "platform/value/row_source.h"

namespace tv::sql {

struct Statement {
  std::string text;
  std::vector<Value> params;
};

// An open result: rows are fetched as they are read. The connection stays locked to this thread
// until the cursor is destroyed, and the read is committed then.
class Cursor : public RowSource {
 public:
  ~Cursor() override;
  const std::vector<Column>& Columns() const override;
  bool Next(std::vector<Value>& row) override;
  // Views into the fetch buffer: a table loads its rows from here without a Value per cell.
  bool NextViews(std::vector<ValueView>& row) override;

 private:
  friend class Query;
  struct Impl;
  explicit Cursor(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class Query {
 public:
  Query(std::string name, Connection& connection);
  const std::string& Name() const { return name_; }
  Connection& Conn() { return connection_; }

  // The one-call forms: safe to use from several threads on one query object.
  void Execute(const Statement& statement);
  std::unique_ptr<Cursor> Open(const Statement& statement);
  ResultSet Select(const Statement& statement);

  // The step-by-step form of one thread: set the text, add parameters, run.
  void SetSQL(std::string text);
  Query& Param(Value value);
  void ExecSQL();
  std::unique_ptr<Cursor> Open();
  // The last statement text set or run on this object.
  std::string SQL() const;

 private:
  std::string name_;
  Connection& connection_;
  mutable std::mutex mutex_;
  Statement pending_;
};

// Runs one statement on the connection's attachment, prepared once per text (the connection's statement
// cache), in the transaction open on this thread or in the implicit one the caller commits.
void Run(Connection& connection, const Statement& statement);

// Turns "?" markers outside quoted literals into the numbered placeholders the database library takes.
std::string NumberPlaceholders(const std::string& text, size_t* count = nullptr);
// The text around its "?" markers outside quoted literals: one piece more than there are markers.
std::vector<std::string> SplitAtPlaceholders(const std::string& text);
// The number of "?" markers outside quoted literals: the parameters a statement takes.
size_t CountPlaceholders(const std::string& text);

}  // namespace tv::sql
