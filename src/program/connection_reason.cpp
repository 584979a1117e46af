#include "program/connection_reason.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "program/connection_panel.h"
#include "data/db_error_text.h"
#include "data/db_settings.h"
#include "data/missing_grant.h"
#include "platform/os/secret_text.h"
#include "platform/os/whole_file.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"

namespace tv::program {

namespace {

constexpr const char* kTypeThem = " Укажите сервер и путь к базе данных.";

std::string ServerWords(const std::string& database) {
  const std::string host = sql::DatabaseString::Parse(database).host;
  return host.empty() ? std::string("Сервер базы данных") : "Сервер базы данных " + host;
}

// The database the refusal is about: the message database beside the main one when the engine's text
// names its file, else the main one (the start opens both under the main one's string).
std::string RefusedDatabase(const sql::DbError& error, const std::string& database) {
  const std::string messages = data::MessageDatabasePath(database);
  const std::string path = sql::DatabaseString::Parse(messages).path;
  return !path.empty() && std::string(error.what()).find(path) != std::string::npos ? messages : database;
}

// The message database beside the main one was not found, named as the file not found.
bool MessageDatabaseMissing(const sql::DbError& error, const std::string& main) {
  return error.Failure() == sql::DbFailure::MissingFile && RefusedDatabase(error, main) != main;
}

std::string MessageDatabaseNotFound(const std::string& main) {
  const std::string file =
      std::filesystem::path(sql::DatabaseString::Parse(data::MessageDatabasePath(main)).path).filename().string();
  return "База сообщений " + file + " не обнаружена.";
}

// The reason for a refusal of the database itself.
std::string DbRefusalWords(const sql::DbError& error, const std::string& main) {
  const std::string database = RefusedDatabase(error, main);
  switch (error.Failure()) {
    case sql::DbFailure::MissingFile: {
      // On a server the path is the server's: named, so that it is not looked for on the workstation.
      const sql::DatabaseString where = sql::DatabaseString::Parse(database);
      const std::string missing =
          where.Embedded() ? "Нет файла " + where.path : "На сервере " + where.host + " нет файла " + where.path;
      // conn.txt names the main database only: a message database missing beside it is not mended there.
      if (database != main)
        return MessageDatabaseNotFound(main) + " " + missing + ": она должна лежать рядом с DATA.FDB.";
      if (where.Embedded()) return std::string(data::kDatabaseNotFound) + " Проверьте путь к базе.";
      return std::string(data::kDatabaseNotFound) + " " + missing + ": проверьте путь к базе.";
    }
    case sql::DbFailure::ConnectionLost:
      // A server's database shut down is told with the words of a lost link: a restore holds it so while it
      // runs, the first workstation to repair a damaged database restoring it for all.
      if (error.DatabaseShutDown()) return ClosedOnServerReason(database);
      return std::string(data::kNoConnection) + " " + ServerWords(database) +
             " не отвечает: проверьте имя сервера и порт и что сервер запущен.";
    case sql::DbFailure::WrongLogin:
      return "Сервер базы данных не принял имя пользователя или пароль: проверьте database.user и "
             "database.password в tarvelon.ini.";
    case sql::DbFailure::NoPrivilege:
      return data::MissingGrantText(error.what());
    default:
      // A login the connection could not even pass is refused in this program's own words.
      return data::IsOwnWords(error) ? std::string(error.what()) : data::OpenFailureHeadline(error);
  }
}

}  // namespace

std::string ClosedOnServerReason(const std::string& database) {
  return "База " + std::filesystem::path(sql::DatabaseString::Parse(database).path).filename().string() +
         " закрыта на сервере: её восстанавливают на другом рабочем месте или закрыл администратор. "
         "Войдите снова через минуту.";
}

std::string NoConnFileReason() { return "Нет файла conn.txt." + std::string(kTypeThem); }

std::string UnreadableConnFileReason(const data::ConnFileError& error, const std::filesystem::path& file) {
  switch (error.OsError()) {
    case ENOENT: return NoConnFileReason();
    case EISDIR: return "На месте файла " + file.string() + " папка." + kTypeThem;
    case EACCES:
    case EPERM: return "Файл " + file.string() + " не читается: нет прав на его чтение." + kTypeThem;
    default: return "Файл " + file.string() + " не удалось прочитать с диска." + kTypeThem;
  }
}

std::string InterruptedRestoreReason(const std::string& database) {
  // The file's name alone: a whole database string may not fit the line.
  const std::string file = std::filesystem::path(sql::DatabaseString::Parse(database).path).filename().string();
  return "Прерванное восстановление базы " + file + " не завершено, её копия сохранена рядом с ней.";
}

std::string EngineLockWaitReason(long seconds) {
  const std::string folder = sql::EngineLockFolder();
  return "База не открылась за " + std::to_string(seconds) + " с: её файлы блокировок в папке " + folder +
         " заняты другой программой. Закройте все программы с этой базой на компьютере и войдите снова; если ни "
         "одной нет, удалите из этой папки fb_init и файлы fb_lock_….";
}

std::optional<std::string> UnreadableIniReason(const std::filesystem::path& program_dir) {
  const std::filesystem::path file = program_dir / data::kIniFileName;
  try {
    const os::SecretText read = os::ReadSettingsFile(file);  // the login it holds wiped at once
    return std::nullopt;
  } catch (const std::system_error& e) {
    std::cerr << "tarvelon: settings " << file.string() << " not read: " << e.what() << '\n';
    const std::string login = ": в нём имя и пароль пользователя базы данных для сервера (database.user, "
                              "database.password). Его делает администратор (tarvelon-db workstation).";
    if (e.code().value() == ENOENT) return "Нет файла " + file.string() + login;
    return "Файл " + file.string() + " не читается (" + os::SettingsFileFailure(e) + ")" + login;
  }
}

std::string NoDatabaseLineReason() {
  return "В файле conn.txt нет третьей строки, полного пути к базе (сервер:путь)." + std::string(kTypeThem);
}

std::string OpenFailureHeadline(const sql::DbError& error, const std::string& database) {
  return MessageDatabaseMissing(error, database) ? MessageDatabaseNotFound(database) : data::OpenFailureHeadline(error);
}

std::string OpenFailureReason(const std::exception& error, const std::string& database, const data::ConnFile& lines) {
  std::string reason = "Не удалось открыть базу данных.";
  if (const auto* refused = dynamic_cast<const sql::DbError*>(&error))
    reason = DbRefusalWords(*refused, database);
  else if (dynamic_cast<const data::LoginSettingsError*>(&error) != nullptr)
    reason = error.what();
  // The program opens the third line alone; first two that say otherwise were typed by hand.
  const std::string server = lines.Line(data::ConnFile::kServer), path = lines.Line(data::ConnFile::kDatabasePath);
  if (!path.empty() && FullDatabaseString(server, path) != database)
    reason += " Третья строка conn.txt не совпадает с первыми двумя (сервер:путь).";
  return reason;
}

}  // namespace tv::program
