#include "setup/batch_insert.h"

#include <soci/soci.h>

#include <deque>
#include <optional>

#include "platform/sql/db_error.h"
#include "platform/sql/query.h"
#include "setup/schema_info.h"

namespace tv::dbsetup {

namespace {

// Storage that outlives the prepared statement for one bound column.
struct Slot {
  FieldType kind = FieldType::Text;
  std::string text;
  double real = 0;
  long long integer = 0;
  soci::indicator ind = soci::i_ok;
};

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

struct BatchInsert::Impl {
  sql::Connection& connection;
  std::string table;
  sql::Transaction transaction;
  std::deque<Slot> slots;
  std::optional<soci::statement> statement;

  Impl(sql::Connection& c, std::string t) : connection(c), table(std::move(t)), transaction(c) {}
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
    for (const TableColumn& c : described)
      if (c.name == name) found = &c;
    if (!found) throw sql::DbError("Table " + table + " has no column " + columns[i]);
    impl_->slots.push_back(Slot{found->kind});
    text += (i ? ", " : "") + columns[i];
    marks += i ? ", ?" : "?";
  }
  text += ") values (" + marks + ")";
  try {
    impl_->statement.emplace(connection.Session());
    soci::statement& st = *impl_->statement;
    st.alloc();
    st.prepare(sql::NumberPlaceholders(text));
    for (Slot& s : impl_->slots) {
      switch (s.kind) {
        case FieldType::Text:
          st.exchange(soci::use(s.text, s.ind));
          break;
        case FieldType::Float:
          st.exchange(soci::use(s.real, s.ind));
          break;
        case FieldType::Integer:
          st.exchange(soci::use(s.integer, s.ind));
          break;
      }
    }
    st.define_and_bind();
  } catch (const sql::DbError&) {
    throw;
  } catch (const std::exception& e) {
    impl_->statement.reset();
    connection.Raise(e);
  }
}

BatchInsert::~BatchInsert() {
  if (impl_) impl_->statement.reset();  // before the transaction rolls back
}

void BatchInsert::Add(const std::vector<Value>& row) {
  if (row.size() != impl_->slots.size())
    throw sql::DbError("Insert into " + impl_->table + ": " + std::to_string(row.size()) + " values for " +
                       std::to_string(impl_->slots.size()) + " columns");
  for (size_t i = 0; i < row.size(); ++i) {
    Slot& s = impl_->slots[i];
    const Value& v = row[i];
    s.ind = v.IsNull() ? soci::i_null : soci::i_ok;
    if (v.IsNull()) continue;
    switch (s.kind) {
      case FieldType::Text:
        s.text = v.IsText() ? v.Text() : v.AsText();
        break;
      case FieldType::Float:
      case FieldType::Integer: {
        std::optional<double> x = v.AsNumber();
        if (!x) throw sql::DbError("Value \"" + v.AsText() + "\" is not a number");
        if (s.kind == FieldType::Float)
          s.real = *x;
        else
          s.integer = static_cast<long long>(*x);
        break;
      }
    }
  }
  try {
    impl_->statement->execute(true);
  } catch (const std::exception& e) {
    impl_->connection.Raise(e);
  }
  ++rows_;
}

void BatchInsert::Commit() {
  impl_->statement.reset();
  impl_->transaction.Commit();
}

}  // namespace tv::dbsetup
