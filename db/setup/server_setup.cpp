#include "setup/server_setup.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "data/conn_file.h"
#include "data/db_error_text.h"
#include "data/db_settings.h"
#include "data/missing_grant.h"
#include "platform/os/ini_file.h"
#include "platform/os/secret_text.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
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
  // workstation only: a service password is read and written to tarvelon.ini; without it the folder
  // has no service login.
  bool service = false;
};

std::optional<ServerCommand> ParseServerCommand(const std::vector<std::string>& args, std::string& error) {
  ServerCommand c;
  c.name = args.at(0);
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takes_value = a == "--database" || a == "--user" || (c.name == "grant" && a == "--admin");
    if (c.name == "workstation" && a == "--service") {
      c.service = true;
    } else if (takes_value) {
      if (i + 1 >= args.size()) {
        error = "у " + a + " нет значения";
        return std::nullopt;
      }
      std::string& field = a == "--database" ? c.database : a == "--user" ? c.user : c.admin;
      field = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      error = "неизвестный параметр " + a;
      return std::nullopt;
    } else {
      positional.push_back(a);
    }
  }
  if (c.name == "workstation") {
    if (positional.size() != 1) {
      error = positional.empty() ? "не указана папка" : "указано больше одной папки";
      return std::nullopt;
    }
    c.dir = positional[0];
  } else {
    if (positional.size() != 1 || !c.database.empty()) {
      error = "grant принимает одну базу, СЕРВЕР[/ПОРТ]:ПУТЬ/DATA.FDB";
      return std::nullopt;
    }
    c.database = positional[0];
  }
  if (c.database.empty()) {
    error = "не указана база данных (--database СЕРВЕР[/ПОРТ]:ПУТЬ/DATA.FDB)";
    return std::nullopt;
  }
  if (c.user.empty()) {
    error = "не указан пользователь базы данных (--user ИМЯ)";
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
    throw SetupError("имя пользователя базы данных \"" + text + "\" не годится: латинские буквы, цифры, _ и $, "
                     "первой буква, не длиннее 31 знака");
  return name;
}

// The main database on a server and the message database beside it.
std::pair<std::string, std::string> ServerDatabases(const std::string& main) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(main);
  if (where.Embedded() || where.path.empty())
    throw SetupError("в \"" + main + "\" не указан сервер: укажите СЕРВЕР:ПУТЬ или СЕРВЕР/ПОРТ:ПУТЬ");
  if (fs::path(where.path).filename() != kMainDatabaseFile)
    throw SetupError("\"" + main + "\" не оканчивается на " + kMainDatabaseFile +
                     ": база сообщений MES.FDB ищется рядом с DATA.FDB");
  return {main, data::MessageDatabasePath(main)};
}

// The server's refusal in the operator's words, with the server's own text on a line of its own for the
// administrator: what to mend comes first, and in the language of the program.
SetupError Refusal(const sql::DbError& e, const std::string& database, const std::string& user) {
  const sql::DatabaseString where = sql::DatabaseString::Parse(database);
  std::string words;
  switch (e.Failure()) {
    case sql::DbFailure::ConnectionLost:
      if (e.DatabaseShutDown()) {
        words = "база " + where.path + " закрыта на сервере " + where.host +
                " (shutdown): её восстанавливают или закрыл администратор; откройте её (gfix -online) и "
                "повторите команду";
        break;
      }
      words = "сервер базы данных " + where.host +
              " не отвечает: проверьте имя или адрес сервера и порт, что сервер запущен, слушает этот адрес "
              "(RemoteBindAddress в firebird.conf) и что брандмауэр пропускает порт";
      break;
    case sql::DbFailure::WrongLogin:
      words = "сервер " + where.host + " не принял пользователя " + user + " с этим паролем";
      break;
    case sql::DbFailure::MissingFile:
      words = "на сервере " + where.host + " нет базы данных " + where.path;
      break;
    case sql::DbFailure::NoPrivilege:
      words = data::MissingGrantText(e.what());
      break;
    default:
      words = data::OpenFailureHeadline(e) + " (" + database + ")";
  }
  return SetupError(words + "\nТекст сервера: " + e.what());
}

// Runs work against database as user; a refusal of the server becomes the tool's words.
template <class Work>
auto OnServer(const std::string& database, const std::string& user, Work work) {
  try {
    return work();
  } catch (const sql::DbError& e) {
    throw Refusal(e, database, user);
  }
}

// One line of standard input; at a terminal asked for and typed without echo. Read into room made once, so
// that no buffer the line outgrew is left behind with part of it.
os::SecretText ReadSecret(std::istream& in, std::ostream& err, const std::string& prompt) {
  const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    err << prompt << ": " << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  os::SecretText line = os::SecretText::WithRoom(4096);
  const bool read = static_cast<bool>(std::getline(in, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!read || line.empty()) throw SetupError(prompt + ": не введён (одна строка стандартного ввода)");
  return line;
}

// A password the workstation's tarvelon.ini keeps and, for the database login, the program hands the
// server exactly as typed; checked before the tool changes anything, so that a login the server took is
// never one the workstations cannot give it.
os::SecretText Storable(os::SecretText password, const std::string& what, bool to_server) {
  if (!os::IniFile::KeepsExactly(password))
    throw SetupError(what + " начинается или кончается пробелом либо содержит знак NUL: tarvelon.ini не сохранит "
                     "его в точности. Ничего не изменено; выберите другой пароль");
  if (const std::string fault = to_server ? sql::LoginValueFault(password) : std::string(); !fault.empty())
    throw SetupError(what + " " + fault +
                     ": программа не сможет передать его серверу. Ничего не изменено; выберите другой пароль");
  return password;
}

// A string literal of the SQL text: user statements take no parameters.
std::string Literal(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// Logs in as the program would and reads the role it acts with; throws the server's refusal in words.
std::string RoleOfLogin(const std::string& database, const sql::Credentials& login) {
  sql::Connection connection("DataConnection");
  connection.Configure(database, login);
  sql::Query query("PassTable", connection);
  const ResultSet rs =
      OnServer(database, login.user, [&] { return query.Select({"select current_role from rdb$database", {}}); });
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
      throw SetupError(existing.string() + " уже есть: tarvelon-db не записывает поверх настроек рабочего места.");
  const std::string asked = "Пароль пользователя базы данных " + user;
  sql::Credentials login{user, Storable(ReadSecret(in, err, asked), asked, true)};
  login.role = kProgramRole;
  // The service login has rights 1 over the users list: a folder gets one only when its administrator
  // chose a password for it, never one the program or its guide could publish.
  const std::string service_asked = "Служебный пароль (вход \"Vned\")";
  const os::SecretText service =
      c.service ? Storable(ReadSecret(in, err, service_asked), service_asked, false) : os::SecretText();
  // The login is tried first, so that a folder is made only for a database the workstation can open.
  for (const std::string& database : {main, messages}) {
    const std::string role = RoleOfLogin(database, login);
    if (role != kProgramRole)
      throw SetupError("пользователь " + user + " входит в базу " + database + " без роли " + kProgramRole +
                       ": её даёт администратор сервера (tarvelon-db grant)");
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw SetupError("не удалось создать папку " + dir.string() + ": " + ec.message());
  const sql::DatabaseString where = sql::DatabaseString::Parse(main);
  data::ConnFile({where.host, where.path, main, "0", "0", "0"}).Save(dir / data::ConnFile::kFileName);
  os::IniFile ini;
  ini.Set(data::kDbUserKey, user);
  ini.Set(data::kDbPasswordKey, login.password);
  ini.Set(data::kDbRoleKey, kProgramRole);
  ini.Set(data::kServicePasswordKey, service);
  ini.Save(dir / data::kIniFileName);
  out << "Папка рабочего места " << dir.string() << " создана: conn.txt открывает " << main << " как " << user
      << " (роль " << kProgramRole << "), "
      << (service.empty() ? "служебного входа нет" : "служебный вход по введённому паролю") << ". Запуск: tarvelon --dir "
      << dir.string() << "\n";
}

void Grant(const ServerCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  const auto [main, messages] = ServerDatabases(c.database);
  const std::string user = UserName(c.user);
  const std::string admin = UserName(c.admin);
  const sql::Credentials admin_login{admin, ReadSecret(in, err, "Пароль администратора сервера " + admin)};
  const std::string asked = "Новый пароль пользователя базы данных " + user;
  const os::SecretText password = Storable(ReadSecret(in, err, asked), asked, true);
  OnServer(main, admin, [&] {
    sql::Connection connection("DataConnection");
    connection.Configure(main, admin_login);
    sql::Query query("PassTable", connection);
    // Made in the server's security database; a user already there gets the new password.
    query.Execute({"create or alter user " + user + " password " + Literal(password), {}});
  });
  for (const std::string& database : {main, messages}) OnServer(database, admin, [&] {
    sql::Connection connection("DataConnection");
    connection.Configure(database, admin_login);
    sql::Query query("PassTable", connection);
    const ResultSet granted = query.Select(
        {"select count(*) from rdb$user_privileges where rdb$user = ? and rdb$relation_name = ? "
         "and rdb$privilege = 'M'",
         {user, std::string(kProgramRole)}});
    if (granted.rows.at(0).at(0).AsNumber().value_or(0) == 0)
      query.Execute({std::string("grant ") + kProgramRole + " to " + user, {}});
  });
  sql::Credentials login{user, password};
  login.role = kProgramRole;
  for (const std::string& database : {main, messages})
    if (RoleOfLogin(database, login) != kProgramRole)
      throw SetupError("пользователю " + user + " дана роль " + kProgramRole + ", но в базу " + database +
                       " он входит без неё");
  out << "Пользователь базы данных " << user << " может делать всё, что делает программа, в " << main << " и "
      << messages << " (роль " << kProgramRole << ").\n";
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
