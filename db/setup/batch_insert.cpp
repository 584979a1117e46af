/*
 * Loads many rows into one table with one prepared insert. The constructor checks the table and
 * each named column against the database's description, keeps each column's type and builds the
 * insert text. Add then binds a row's values in those types, in the same column order, and runs
 * the insert through the batch writer. Commit ends the transaction.
 */
#include "setup/batch_insert.h"

#include <optional>

#include "platform/sql/batch_writer.h"
#include "platform/sql/db_error.h"
#include "setup/schema_info.h"

namespace tv::dbsetup {

namespace {

// Upper-cases ASCII letters only, because the table and column names are compared in this form
// with what TableColumns reports.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

struct BatchInsert::Impl {
  std::string table;
  std::vector<FieldType> kinds;  // of the columns, in the insert's order
  sql::Statement statement;      // the insert; its parameters change per row
  sql::BatchWriter writer;

  Impl(sql::Connection& c, std::string t) : table(std::move(t)), writer(c, sql::BatchWriter::Once()) {}
};

BatchInsert::BatchInsert(sql::Connection& connection, const std::string& table,
                         const std::vector<std::string>& columns) {
  std::vector<TableColumn> described = TableColumns(connection, Upper(table));
  if (described.empty()) throw sql::DbError("Table " + table + " does not exist");
  impl_ = std::make_unique<Impl>(connection, table);
  std::string text = "insert into " + table + " (";
  std::string marks;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string name = Upper(columns[i]);
    const TableColumn* found = nullptr;
    // There is no early exit, so if the description lists a name twice, the last match wins.
    for (const TableColumn& c : described)
      if (c.name == name) found = &c;
    if (!found) throw sql::DbError("Table " + table + " has no column " + columns[i]);
    impl_->kinds.push_back(found->kind);
    text += (i ? ", " : "") + columns[i];
    marks += i ? ", ?" : "?";
  }
  impl_->statement.text = text + ") values (" + marks + ")";
}

BatchInsert::~BatchInsert() = default;

void BatchInsert::Add(const std::vector<Value>& row) {
  if (row.size() != impl_->kinds.size())
    throw sql::DbError("Insert into " + impl_->table + ": " + std::to_string(row.size()) + " values for " +
                       std::to_string(impl_->kinds.size()) + " columns");
  std::vector<Value>& params = impl_->statement.params;
  params.resize(row.size());
  for (size_t i = 0; i < row.size(); ++i) {
    const Value& v = row[i];
    // Nulls pass through so that any column can take NULL. Every other value in a non-text column
    // must read as a number.
    if (v.IsNull() || impl_->kinds[i] == FieldType::Text) {
      params[i] = v;
      continue;
    }
    const std::optional<double> x = v.AsNumber();
    if (!x) throw sql::DbError("Value \"" + v.AsText() + "\" is not a number");
    // An integer column truncates, so "3.7" is bound as 3.
    if (impl_->kinds[i] == FieldType::Float) params[i] = *x;
    else params[i] = static_cast<long long>(*x);
  }
  impl_->writer.Run(impl_->statement);
  // The count goes up only after the writer ran the row, so a row that raised is not counted.
  ++rows_;
}

void BatchInsert::Commit() { impl_->writer.Commit(); }

}  // namespace tv::dbsetup
