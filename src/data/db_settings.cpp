/*
 * Reads the database login and the service password from tarvelon.ini in the program folder.
 * LoadCredentials by path loads the file and fills user, password, role and cache size through the
 * IniFile overload. It then throws LoginSettingsError for a user or password that
 * sql::LoginValueFault finds it cannot pass. ReadServiceLogin sets the service password aside when
 * the running account could change the file, or the program runs in a user namespace, unless the
 * database is embedded.
 */
#include "data/db_settings.h"

#include <charconv>
#include <optional>

#include "platform/os/changeable_file.h"
#include "platform/sql/database_string.h"
#include "platform/sql/embedded_page_cache.h"

namespace tv::data {

sql::Credentials LoadCredentials(const os::IniFile& ini) {
  sql::Credentials c;
  c.user = ini.Get(kDbUserKey);
  c.password = ini.Get(kDbPasswordKey);
  c.role = ini.Get(kDbRoleKey);
  c.page_cache = PageCachePages(ini);
  return c;
}

int PageCachePages(const os::IniFile& ini) {
  const std::string text = ini.Get(kDbPageCacheKey);
  int pages = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pages);
  // A partial parse such as "128x" leaves end short of the text's end, so it falls back to the
  // default just as an empty or unparsable value does.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return kDefaultPageCache;
  // 0 passes through unchanged for the engine's default; any other value outside the platform's
  // bounds falls back.
  if (pages != 0 && (pages < sql::kMinPageCache || pages > sql::kMaxPageCache)) return kDefaultPageCache;
  return pages;
}

sql::Credentials LoadCredentials(const std::filesystem::path& program_dir) {
  const std::filesystem::path file = program_dir / kIniFileName;
  sql::Credentials credentials = LoadCredentials(os::IniFile::Load(file));
  const auto refuse_unpassable = [&file](const char* key, const std::string& value) {
    const std::string fault = sql::LoginValueFault(value);
    // An empty value is not refused here; only a nonempty value with a fault throws.
    if (value.empty() || fault.empty()) return;
    throw LoginSettingsError("Значение " + std::string(key) + " в файле " + file.string() + " " + fault +
                             ": программа не может передать его серверу. Его задаёт администратор (tarvelon-db "
                             "grant, затем tarvelon-db workstation).");
  };
  refuse_unpassable(kDbUserKey, credentials.user);
  refuse_unpassable(kDbPasswordKey, credentials.password);
  return credentials;
}

os::SecretText ServicePassword(const std::filesystem::path& program_dir) {
  return os::IniFile::Load(program_dir / kIniFileName).Get(kServicePasswordKey);
}

ServiceLogin ReadServiceLogin(const std::filesystem::path& program_dir, const std::string& database) {
  ServiceLogin login;
  const std::filesystem::path file = program_dir / kIniFileName;
  login.password = os::IniFile::Load(file).Get(kServicePasswordKey);
  // With no password there is nothing to set aside, and an embedded database takes the file's
  // value as it stands.
  if (login.password.empty() || sql::DatabaseString::Parse(database).Embedded()) return login;
  std::optional<std::filesystem::path> part;
  // The || skips ChangeableBy inside a user namespace, leaving part empty, so changeable comes out
  // empty for exactly that case.
  if (os::InUserNamespace() || (part = os::ChangeableBy(file, os::Account::Running()))) {
    login.changeable = part.value_or(std::filesystem::path());
    // The password moves into ignored and password is reset, so the login carries no usable
    // service password.
    login.ignored = std::move(login.password);
    login.password = os::SecretText();
  }
  return login;
}

}  // namespace tv::data
