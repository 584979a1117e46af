#include "platform/sql/database_copy.h"

#include <ibase.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/secret_text.h"
#include "platform/sql/connection.h"
#include "platform/sql/database_string.h"
#include "platform/sql/db_error.h"
#include "platform/sql/local_backup_file.h"
#include "platform/sql/query.h"
#include "platform/sql/status_vector.h"

namespace tv::sql {

namespace {

// The parameter blocks of the service manager: a tag, then a length of one byte (attach) or two (a
// request) and the bytes, or a tag and a 4-byte number, all little-endian.
void SpbAttachText(std::string& spb, char tag, const std::string& value) {
  if (value.size() > kMaxLoginValueBytes)
    throw DbError("Имя, пароль или роль пользователя базы данных длиннее " + std::to_string(kMaxLoginValueBytes) +
                  " байт: такое значение нельзя передать серверу");
  spb += tag;
  spb += static_cast<char>(value.size());
  spb += value;
}

void SpbText(std::string& spb, char tag, const std::string& value) {
  spb += tag;
  spb += static_cast<char>(value.size() & 0xFF);
  spb += static_cast<char>((value.size() >> 8) & 0xFF);
  spb += value;
}

void SpbNumber(std::string& spb, char tag, std::uint32_t value) {
  spb += tag;
  for (int shift = 0; shift < 32; shift += 8) spb += static_cast<char>((value >> shift) & 0xFF);
}

[[noreturn]] void ThrowServiceStatus(const std::string& what, const ISC_STATUS* status) {
  DbError error = ErrorFromStatus(what + ": " + StatusText(status), status, ISC_STATUS_LENGTH);
  error.SetOperation(what);
  throw error;
}

// Runs one request on the database's service manager and waits until the service has finished; its
// failure comes back in the status of the last query. lines: where the service's lines are kept, if wanted.
void RunService(const std::string& database, const Credentials& credentials, const std::string& request,
                const std::string& what, std::vector<std::string>* lines = nullptr) {
  const DatabaseString where = DatabaseString::Parse(database);
  const std::string service = where.Embedded() ? "service_mgr" : where.host + ":service_mgr";
  // The attach block carries the password: wiped when done, made in room enough never to be moved.
  os::SecretText spb = os::SecretText::WithRoom(3 * (kMaxLoginValueBytes + 2) + 2);
  spb += static_cast<char>(isc_spb_version);
  spb += static_cast<char>(isc_spb_current_version);
  const std::string user = credentials.user.empty() && where.Embedded() ? kEmbeddedUser : credentials.user;
  if (!user.empty()) SpbAttachText(spb, isc_spb_user_name, user);
  if (!credentials.password.empty()) SpbAttachText(spb, isc_spb_password, credentials.password);
  if (!credentials.role.empty()) SpbAttachText(spb, isc_spb_sql_role_name, credentials.role);

  ISC_STATUS_ARRAY status{};
  isc_svc_handle handle = 0;
  if (isc_service_attach(status, 0, service.c_str(), &handle, static_cast<unsigned short>(spb.size()), spb.data()))
    ThrowServiceStatus(what, status);
  struct Detach {
    isc_svc_handle* handle;
    ~Detach() {
      ISC_STATUS_ARRAY ignored{};
      isc_service_detach(ignored, handle);
    }
  } detach{&handle};
  if (isc_service_start(status, &handle, nullptr, static_cast<unsigned short>(request.size()), request.data()))
    ThrowServiceStatus(what, status);
  const char ask[] = {isc_info_svc_line};
  std::vector<char> answer(16384);
  for (;;) {
    if (isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof ask, ask,
                          static_cast<unsigned short>(answer.size()), answer.data()))
      ThrowServiceStatus(what, status);
    if (answer[0] != isc_info_svc_line) break;
    const auto length = static_cast<unsigned short>(isc_vax_integer(answer.data() + 1, 2));
    if (length == 0) break;  // the service has ended
    if (lines) lines->emplace_back(answer.data() + 3, length);
  }
}

std::mutex& LoginsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Credentials>& Logins() {
  static std::map<std::string, Credentials> logins;
  return logins;
}

}  // namespace

void RememberLogin(const std::string& database, const Credentials& credentials) {
  std::lock_guard lock(LoginsMutex());
  Logins()[database] = credentials;
}

Credentials LoginFor(const std::string& database) {
  std::lock_guard lock(LoginsMutex());
  const auto known = Logins().find(database);
  return known == Logins().end() ? Credentials{} : known->second;
}

void BackupDatabase(const std::string& database, const Credentials& credentials, const std::string& backup_path) {
  if (DatabaseString::Parse(database).Embedded()) PrepareLocalBackupFile(backup_path);
  std::string request(1, static_cast<char>(isc_action_svc_backup));
  SpbText(request, isc_spb_dbname, DatabaseString::Parse(database).path);
  SpbText(request, isc_spb_bkp_file, backup_path);
  // The copy reads every row once; sweeping old versions on the way would make it write as well.
  SpbNumber(request, isc_spb_options, isc_spb_bkp_no_garbage_collect);
  request += static_cast<char>(isc_spb_verbose);  // the service's lines are what the wait reads
  RunService(database, credentials, request, "Копия базы " + database + " не сделана");
}

void RestoreDatabase(const std::string& database, const Credentials& credentials, const std::string& backup_path) {
  std::string request(1, static_cast<char>(isc_action_svc_restore));
  SpbText(request, isc_spb_bkp_file, backup_path);
  SpbText(request, isc_spb_dbname, DatabaseString::Parse(database).path);
  SpbNumber(request, isc_spb_options, isc_spb_res_replace);
  request += static_cast<char>(isc_spb_verbose);
  RunService(database, credentials, request, "База " + database + " не восстановлена из копии");
}

void RestoreDatabasePages(const std::string& copy_path, const std::string& new_file, const Credentials& credentials) {
  std::string request(1, static_cast<char>(isc_action_svc_nrest));
  SpbText(request, isc_spb_nbk_file, copy_path);
  SpbText(request, isc_spb_dbname, new_file);
  RunService(new_file, credentials, request, "База " + new_file + " не восстановлена из копии");
}

std::vector<std::string> OnlineValidationFaults(const std::string& database, const Credentials& credentials) {
  std::string request(1, static_cast<char>(isc_action_svc_validate));
  SpbText(request, isc_spb_dbname, DatabaseString::Parse(database).path);
  std::vector<std::string> lines, faults;
  RunService(database, credentials, request, "База " + database + " не проверена", &lines);
  // A table or an index it found damaged ends with "N ERRORS found"; one it could not lock (a writer held it
  // past the wait) is told as such and was not read, which is no damage.
  for (const std::string& line : lines)
    if (line.find("ERROR") != std::string::npos) faults.push_back(line);
  return faults;
}

int StrayRelationRows(Connection& connection) {
  Query q("StrayRelationRows", connection);
  // Only ids from the next one to be given up: a table dropped while another attachment still knows it
  // keeps its lower id's pages for a while, and those are given back without help.
  const ResultSet rs = q.Select(
      {"select (select count(*) from rdb$pages p where p.rdb$relation_id >= d.rdb$relation_id and not exists "
       "(select 1 from rdb$relations r where r.rdb$relation_id = p.rdb$relation_id)) + (select count(*) from "
       "rdb$formats f where f.rdb$relation_id >= d.rdb$relation_id and not exists (select 1 from rdb$relations r "
       "where r.rdb$relation_id = f.rdb$relation_id)) from rdb$database d",
       {}});
  return static_cast<int>(rs.rows.at(0).at(0).AsNumber().value_or(0));
}

}  // namespace tv::sql
