/*
 * Judges whether a server login can do the program's work in the main database and in its message
 * database, and returns the operator's words when it cannot. LoginRightsProblem attaches to each
 * database in turn and reads the login's standing through StandingIn. Administrators pass. A login
 * that asked for a role must hold that role as its active one. A login with no role is probed by
 * reading pass in the main database. The reason builders phrase each case, and any database error
 * other than a refused privilege is passed on to the caller.
 */
#include "data/login_rights.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "data/missing_grant.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/query.h"

namespace tv::data {

namespace {

// The administrator's role that tarvelon-db grant gives.
constexpr const char* kAdminRole = "RDB$ADMIN";

// Folds byte by byte, so the role the login asked for and the role the server reports compare
// equal in any ASCII letter case.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Only the file name of the database string's path goes into the message; the server and
// directories are left out.
std::string FileName(const std::string& database) {
  return std::filesystem::path(sql::DatabaseString::Parse(database).path).filename().string();
}

// Who the login acts as in one database.
struct Standing {
  std::string user;
  std::string role;
  bool administrator = false;  // SYSDBA or the database's owner: every right without a role
  bool holds_admin_role = false;
};

Standing StandingIn(sql::Query& query) {
  // One row from mon$database. The fourth column counts the rows of rdb$user_privileges that grant
  // kAdminRole to the current user with privilege 'M'.
  const ResultSet rs = query.Select(
      {"select trim(current_user), trim(current_role), trim(m.mon$owner), (select count(*) from "
       "rdb$user_privileges p where p.rdb$user = current_user and p.rdb$relation_name = ? and "
       "p.rdb$privilege = 'M') from mon$database m",
       {std::string(kAdminRole)}});
  // at(0) throws when the select yields no row.
  const auto& row = rs.rows.at(0);
  Standing s;
  s.user = row.at(0).AsText();
  s.role = row.at(1).AsText();
  // Both sides are trimmed by the select, so padded names still compare equal.
  s.administrator = s.user == "SYSDBA" || s.user == row.at(2).AsText();
  // A null count reads as 0, which means the role is not held.
  s.holds_admin_role = row.at(3).AsNumber().value_or(0) > 0;
  return s;
}

}  // namespace

std::string RoleMissingReason(const std::string& user, const std::string& role, const std::string& database) {
  return "Пользователю " + user + " не дана роль " + role + " в базе " + FileName(database) +
         " на сервере, а без неё программа в ней не работает. Роль даёт администратор сервера (tarvelon-db "
         "grant) в обеих базах.";
}

std::string NoRoleLineReason(const std::string& user) {
  return std::string("В tarvelon.ini нет строки ") + kDbRoleKey + " = " + kAdminRole + ": без неё пользователь " +
         user + " входит без своей роли и не может читать таблицы. Допишите эту строку в tarvelon.ini.";
}

std::optional<std::string> LoginRightsProblem(const std::string& main, const sql::Credentials& login) {
  // A local file is never attached here, so it reports no problem.
  if (sql::DatabaseString::Parse(main).Embedded()) return std::nullopt;
  const std::string wanted = Upper(login.role);
  // Main is checked first; the first database that fails decides the answer.
  for (const std::string& database : {main, MessageDatabasePath(main)}) {
    sql::Connection connection("DataConnection");
    connection.Configure(database, login);
    sql::Query query("PassTable", connection);
    const Standing s = StandingIn(query);
    if (s.administrator) continue;
    if (!wanted.empty()) {
      // The server lets a login in without a role it was not granted, as if none had been asked for.
      if (Upper(s.role) != wanted) return RoleMissingReason(s.user, login.role, database);
      continue;
    }
    // The table probe runs only in main; the message database with no role is accepted as it
    // stands.
    if (database != main) continue;
    try {
      query.Select({"select first 1 * from pass", {}});
    } catch (const sql::DbError& e) {
      if (e.Failure() != sql::DbFailure::NoPrivilege) throw;
      // A login that is refused but holds the administrator's role only lacks the role line;
      // otherwise the engine's refusal is put in the operator's words.
      return s.holds_admin_role ? NoRoleLineReason(s.user) : MissingGrantText(e.what());
    }
  }
  return std::nullopt;
}

}  // namespace tv::data
