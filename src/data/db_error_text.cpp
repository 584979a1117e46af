#include "data/db_error_text.h"

#include <grp.h>
#include <sys/stat.h>

#include <iostream>
#include <new>
#include <regex>
#include <system_error>

#include "data/missing_grant.h"

namespace tv::data {

namespace {

// The kinds that read alike whether a statement or the opening failed; nullptr for the rest.
const char* CommonHeadline(sql::DbFailure failure) {
  switch (failure) {
    case sql::DbFailure::ConnectionLost: return kNoConnection.data();
    case sql::DbFailure::WrongLogin: return "Сервер базы данных не принял имя пользователя или пароль.";
    case sql::DbFailure::AccessDenied: return "Нет доступа к файлу базы данных.";
    case sql::DbFailure::NotADatabase: return "Файл не является базой данных или повреждён.";
    case sql::DbFailure::InUse: return "База данных открыта другой программой.";
    case sql::DbFailure::Duplicate: return "Такая запись уже есть в базе данных.";
    case sql::DbFailure::TooLong: return "Текст длиннее, чем помещается в поле базы данных.";
    case sql::DbFailure::Conflict: return "Запись изменяет другой пользователь, повторите позже.";
    case sql::DbFailure::NoPrivilege: return "Нет прав на эту операцию в базе данных.";
    case sql::DbFailure::MissingFile:
    case sql::DbFailure::EngineLockFiles:
    case sql::DbFailure::Other: break;
  }
  return nullptr;
}

// What to do when a killed program left the engine's lock files half made and another one keeps them: the
// engine makes them anew at the first start after every program using them has ended.
std::string EngineLockFilesWords() {
  return "Файлы блокировок базы в папке " + sql::EngineLockFolder() +
         " оставлены прерванной программой и заняты другой: закройте все программы с этой базой на компьютере и "
         "войдите снова.";
}

// Whether the engine was refused its lock folder rather than the database: its text then names that
// folder, not the file (the engine's "operating system directive access failed" for both).
bool LockFolderRefused(const sql::DbError& error) {
  std::string folder = sql::EngineLockFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string text = error.what();
  return text.find(folder + "/\n") != std::string::npos || text.ends_with(folder + "/") || text.ends_with(folder);
}

// The lock folder's own group: the accounts that use the embedded engine join it.
std::string LockFolderWords() {
  const std::string folder = sql::EngineLockFolder();
  struct stat st {};
  const group* owners = ::stat(folder.c_str(), &st) == 0 ? ::getgrgid(st.st_gid) : nullptr;
  const std::string group_name = owners != nullptr ? owners->gr_name : "firebird";
  return "Нет доступа к папке файлов блокировок базы данных " + folder + ": учётной записи нужно войти в группу " +
         group_name + " (sudo adduser ИМЯ " + group_name +
         ", затем войти в систему заново) или выполнить команду через sudo.";
}

}  // namespace

std::string DbErrorHeadline(const sql::DbError& error) {
  if (error.Failure() == sql::DbFailure::AccessDenied && LockFolderRefused(error)) return LockFolderWords();
  if (error.Failure() == sql::DbFailure::EngineLockFiles) return EngineLockFilesWords();
  if (error.Failure() == sql::DbFailure::NoPrivilege) return MissingGrantText(error.what());
  if (const char* common = CommonHeadline(error.Failure())) return common;
  if (error.Failure() == sql::DbFailure::MissingFile) return std::string(kDatabaseNotFound);
  return "Ошибка базы данных.";
}

std::string OpenFailureHeadline(const sql::DbError& error) {
  if (error.Failure() == sql::DbFailure::AccessDenied && LockFolderRefused(error)) return LockFolderWords();
  if (error.Failure() == sql::DbFailure::MissingFile) return std::string(kDatabaseNotFound);
  if (error.Failure() == sql::DbFailure::NoPrivilege) return MissingGrantText(error.what());
  if (error.Failure() == sql::DbFailure::EngineLockFiles) return EngineLockFilesWords();
  if (const char* common = CommonHeadline(error.Failure())) return common;
  return "Не удалось открыть базу данных.";
}

std::string DescribeDbError(const sql::DbError& error) {
  const std::string text = error.what();
  const std::string headline = DbErrorHeadline(error);
  return text.empty() ? headline : headline + "\n" + text;
}

bool IsOwnWords(const std::exception& error) {
  if (const auto* refused = dynamic_cast<const sql::DbError*>(&error))
    return refused->Code() == 0 && refused->OsError() == 0 && !refused->ConnectionLost() && !refused->LibraryText();
  // The standard library's own kinds of runtime_error carry its English; the program throws the plain ones.
  if (dynamic_cast<const std::system_error*>(&error) != nullptr ||
      dynamic_cast<const std::regex_error*>(&error) != nullptr ||
      dynamic_cast<const std::range_error*>(&error) != nullptr ||
      dynamic_cast<const std::overflow_error*>(&error) != nullptr ||
      dynamic_cast<const std::underflow_error*>(&error) != nullptr)
    return false;
  return dynamic_cast<const std::runtime_error*>(&error) != nullptr ||
         dynamic_cast<const std::invalid_argument*>(&error) != nullptr;
}

std::string FailureWords(const std::exception& error) {
  if (IsOwnWords(error)) return error.what();
  if (const auto* refused = dynamic_cast<const sql::DbError*>(&error)) {
    const std::string headline = DbErrorHeadline(*refused);
    return refused->Operation().empty() ? headline : refused->Operation() + ": " + headline;
  }
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "Не хватило памяти.";
  if (dynamic_cast<const std::system_error*>(&error) != nullptr)
    return "Операционная система отказала в работе с файлом.";
  return "Внутренняя ошибка программы.";
}

std::string LoggedFailureWords(const std::exception& error, std::string_view doing) {
  if (IsOwnWords(error)) return error.what();
  std::cerr << "tarvelon: " << doing << ": " << error.what() << '\n';
  return FailureWords(error);
}

}  // namespace tv::data
