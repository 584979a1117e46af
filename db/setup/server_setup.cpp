#include "setup/server_setup.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "data/conn_file.h"
#include "data/db_settings.h"
#include "platform/os/ini_file.h"
#include "platform/sql/database_string.h"
#include "platform/sql/query.h"
#include "setup/program_folder.h"
#include "setup/tool_cli.h"

namespace tv::dbsetup {

namespace {

namespace fs = std::filesystem;

struct ServerCommand {
  std::string name;
  std::string dir;       // workstation only
  std::string database;  // the main database on the server
  std::string user;
  std::string admin = "SYSDBA";
};

std::optional<ServerCommand> ParseServerCommand(const std::vector<std::string>& args, std::string& error) {
  ServerCommand c;
  c.name = args.at(0);
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takes_value = a == "--database" || a == "--user" || (c.name == "grant" && a == "--admin");
    if (takes_value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      std::string& field = a == "--database" ? c.database : a == "--user" ? c.user : c.admin;
      field = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      positional.push_back(a);
    }
  }
  if (c.name == "workstation") {
    if (positional.size() != 1) {
      error = positional.empty() ? "no folder given" : "more than one folder given";
      return std::nullopt;
    }
    c.dir = positional[0];
  } else {
    if (positional.size() != 1 || !c.database.empty()) {
      error = "grant takes one database, HOST[/PORT]:PATH/DATA.FDB";
      return std::nullopt;
    }
    c.database = positional[0];
  }
  if (c.database.empty()) {
    error = "no database given (--database HOST[/PORT]:PATH/DATA.FDB)";
    return std::nullopt;
  }
  if (c.user.empty()) {
    error = "no database user given (--user NAME)";
    return std::nullopt;
  }
  return c;
}

// A database user's name as the security database keeps it: a plain identifier, in capitals.
std::string UserName(const std::string& text) {
  bool plain = !text.empty() && text.size() <= 31 && std::isalpha(static_cast<unsigned char>(text[0]));
  std::string name;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    plain = plain && (std::isalnum(c) || c == '_' || c == '$');
    name += static_cast<char>(std::toupper(c));
  }
  if (!plain)
    throw SetupError("the database user \"" + text + "\" is no plain name: letters, digits, _ and $, "
                     "starting with a letter, at most 31");
  return name;
}

// The main database on a server and the message database beside it.
std::pair<std::string, std::string> ServerDatabases(const std::string& main) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(main);
  if (where.Embedded() || where.path.empty())
    throw SetupError("\"" + main + "\" names no server: give HOST:PATH or HOST/PORT:PATH");
  if (fs::path(where.path).filename() != kMainDatabaseFile)
    throw SetupError("\"" + main + "\" does not end in " + kMainDatabaseFile +
                     ": the message database MES.FDB is found beside DATA.FDB");
  return {main, data::MessageDatabasePath(main)};
}

// One line of standard input; at a terminal asked for and typed without echo.
std::string ReadSecret(std::istream& in, std::ostream& err, const std::string& prompt) {
  const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    err << prompt << ": " << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool read = static_cast<bool>(std::getline(in, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!read || line.empty()) throw SetupError(prompt + " not given (one line of standard input)");
  return line;
}

// A string literal of the SQL text: user statements take no parameters.
std::string Literal(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// Logs in as the program would and reads the role it acts with; throws the database's refusal.
std::string RoleOfLogin(const std::string& database, const sql::Credentials& login) {
  sql::Connection connection("DataConnection");
  connection.Configure(database, login);
  sql::Query query("PassTable", connection);
  const ResultSet rs = query.Select({"select current_role from rdb$database", {}});
  std::string role = rs.rows.at(0).at(0).AsText();
  while (!role.empty() && role.back() == ' ') role.pop_back();
  return role;
}

void MakeWorkstation(const ServerCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  const auto [main, messages] = ServerDatabases(c.database);
  const std::string user = UserName(c.user);
  fs::path dir = fs::absolute(c.dir).lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();
  for (const fs::path& existing : {dir / data::ConnFile::kFileName, dir / data::kIniFileName})
    if (fs::exists(existing))
      throw SetupError(existing.string() + " already exists; tarvelon-db never overwrites a workstation's settings.");
  sql::Credentials login{user, ReadSecret(in, err, "Password of the database user " + user)};
  login.role = kProgramRole;
  // The login is tried first, so that a folder is made only for a database the workstation can open.
  for (const std::string& database : {main, messages}) {
    const std::string role = RoleOfLogin(database, login);
    if (role != kProgramRole)
      throw SetupError("the user " + user + " logs in to " + database + " without the role " + kProgramRole +
                       ": the server's administrator grants it with tarvelon-db grant");
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw SetupError("Cannot make the folder " + dir.string() + ": " + ec.message());
  const sql::DatabaseString where = sql::DatabaseString::Parse(main);
  data::ConnFile({where.host, where.path, main, "0", "0", "0"}).Save(dir / data::ConnFile::kFileName);
  os::IniFile ini;
  ini.Set(data::kDbUserKey, user);
  ini.Set(data::kDbPasswordKey, login.password);
  ini.Set(data::kDbRoleKey, kProgramRole);
  ini.Set(data::kServicePasswordKey, data::kNewFolderServicePassword);
  ini.Save(dir / data::kIniFileName);
  out << "Workstation folder " << dir.string() << " made: conn.txt opens " << main << " as " << user
      << " (role " << kProgramRole << "); start the program with tarvelon --dir " << dir.string() << ".\n";
}

void Grant(const ServerCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  const auto [main, messages] = ServerDatabases(c.database);
  const std::string user = UserName(c.user);
  const std::string admin = UserName(c.admin);
  const sql::Credentials admin_login{admin, ReadSecret(in, err, "Password of the server's administrator " + admin)};
  const std::string password = ReadSecret(in, err, "New password of the database user " + user);
  if (password.find('\0') != std::string::npos) throw SetupError("a password holds no NUL character");
  {
    sql::Connection connection("DataConnection");
    connection.Configure(main, admin_login);
    sql::Query query("PassTable", connection);
    // Made in the server's security database; a user already there gets the new password.
    query.Execute({"create or alter user " + user + " password " + Literal(password), {}});
  }
  for (const std::string& database : {main, messages}) {
    sql::Connection connection("DataConnection");
    connection.Configure(database, admin_login);
    sql::Query query("PassTable", connection);
    const ResultSet granted = query.Select(
        {"select count(*) from rdb$user_privileges where rdb$user = ? and rdb$relation_name = ? "
         "and rdb$privilege = 'M'",
         {user, std::string(kProgramRole)}});
    if (granted.rows.at(0).at(0).AsNumber().value_or(0) == 0)
      query.Execute({std::string("grant ") + kProgramRole + " to " + user, {}});
  }
  sql::Credentials login{user, password};
  login.role = kProgramRole;
  for (const std::string& database : {main, messages})
    if (RoleOfLogin(database, login) != kProgramRole)
      throw SetupError("the user " + user + " was granted " + kProgramRole + " but logs in to " + database +
                       " without it");
  out << "Database user " << user << " may do everything the program does in " << main << " and " << messages
      << " (role " << kProgramRole << ").\n";
}

}  // namespace

bool IsServerCommand(const std::string& command) { return command == "workstation" || command == "grant"; }

int RunServerCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ServerCommand> command = ParseServerCommand(args, error);
  if (!command) {
    err << "tarvelon-db: " << error << "\n" << ToolUsage();
    return kExitUsage;
  }
  try {
    if (command->name == "workstation")
      MakeWorkstation(*command, in, out, err);
    else
      Grant(*command, in, out, err);
    return kExitOk;
  } catch (const std::exception& e) {
    err << "tarvelon-db: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace tv::dbsetup
