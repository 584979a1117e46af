#include "data/db_error_text.h"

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

}  // namespace

std::string DbErrorHeadline(const sql::DbError& error) {
  if (error.Failure() == sql::DbFailure::EngineLockFiles) return EngineLockFilesWords();
  if (error.Failure() == sql::DbFailure::NoPrivilege) return MissingGrantText(error.what());
  if (const char* common = CommonHeadline(error.Failure())) return common;
  if (error.Failure() == sql::DbFailure::MissingFile) return std::string(kDatabaseNotFound);
  return "Ошибка базы данных.";
}

std::string OpenFailureHeadline(const sql::DbError& error) {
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

std::string FailureWords(const std::exception& error) {
  const auto* refused = dynamic_cast<const sql::DbError*>(&error);
  // A database error without the engine's codes was worded by the program's own layer.
  if (refused == nullptr || (refused->Code() == 0 && refused->OsError() == 0 && !refused->ConnectionLost()))
    return error.what();
  const std::string headline = DbErrorHeadline(*refused);
  return refused->Operation().empty() ? headline : refused->Operation() + ": " + headline;
}

}  // namespace tv::data
