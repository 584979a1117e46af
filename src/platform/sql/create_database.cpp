#include "platform/sql/create_database.h"

#include <ibase.h>

#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"

namespace tv::sql {

namespace {
std::string Literal(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string StatusText(const ISC_STATUS* status) {
  std::string text;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p)) {
    if (!text.empty()) text += "\n";
    text += buf;
  }
  return text;
}
}  // namespace

void CreateDatabase(const std::string& database, const Credentials& credentials) {
  DatabaseString where = DatabaseString::Parse(database);
  std::string target = where.Embedded() ? where.path : where.host + ":" + where.path;
  std::string sql = "CREATE DATABASE " + Literal(target);
  if (!credentials.user.empty()) sql += " USER " + Literal(credentials.user);
  if (!credentials.password.empty()) sql += " PASSWORD " + Literal(credentials.password);
  sql += " PAGE_SIZE 16384 DEFAULT CHARACTER SET " + credentials.charset;
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) {
    throw DbError(StatusText(status), status[1]);
  }
  isc_detach_database(status, &db);
}

}  // namespace tv::sql
