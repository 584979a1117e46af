/*
 * Builds a CREATE DATABASE statement from the parsed database string and login, runs it through
 * the client with no attachment of its own, then detaches from the new file.
 */
#include "platform/sql/create_database.h"

#include <ibase.h>

#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/status_vector.h"

namespace tv::sql {

namespace {
// Doubles each single quote so that the value reads back as one SQL string literal: a'b becomes
// 'a''b'.
std::string Literal(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}
}  // namespace

void CreateDatabase(const std::string& database, const Credentials& credentials) {
  DatabaseString where = DatabaseString::Parse(database);
  std::string target = where.Embedded() ? where.path : where.host + ":" + where.path;
  std::string sql = "CREATE DATABASE " + Literal(target);
  // The owner is the one database user every account of the machine connects as (see kEmbeddedUser).
  const std::string user = credentials.user.empty() && where.Embedded() ? kEmbeddedUser : credentials.user;
  if (!user.empty()) sql += " USER " + Literal(user);
  if (!credentials.password.empty()) sql += " PASSWORD " + Literal(credentials.password);
  sql += " PAGE_SIZE 16384 DEFAULT CHARACTER SET " + credentials.charset;
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  // Both handles start at zero: the statement makes the database and leaves db attached to it,
  // which is why it is detached afterwards.
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) {
    throw ErrorFromStatus(StatusText(status), status, ISC_STATUS_LENGTH);
  }
  isc_detach_database(status, &db);
}

}  // namespace tv::sql
