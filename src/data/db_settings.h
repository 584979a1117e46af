#pragma once
// The program's settings from tarvelon.ini beside it: the database login and the service password. The
// embedded engine needs no login; a Firebird server needs the user and password that its administrator
// gave this installation.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/os/ini_file.h"
#include "platform/os/secret_text.h"
#include "platform/sql/connection.h"

namespace tv::data {

inline constexpr const char* kIniFileName = "tarvelon.ini";
inline constexpr const char* kDbUserKey = "database.user";
inline constexpr const char* kDbPasswordKey = "database.password";
// The role of the database user on a server: RDB$ADMIN, granted in both databases, lets a user other than
// the databases' owner copy them before a month closing and use the tables any login made.
inline constexpr const char* kDbRoleKey = "database.role";
// The pages of the embedded engine's cache for the databases this workstation opens (16 KB each): the
// default holds the pages a login and the daily work revisit (a card opens as fast with it as with four
// times as many) and leaves the month's rows to the program's own tables; the login's whole-month reads
// would otherwise fill a larger cache with pages nothing reads again. 0 gives the engine's default.
inline constexpr const char* kDbPageCacheKey = "database.page_cache";
inline constexpr int kDefaultPageCache = 128;
// The service account's password. A local program folder made by the database tool gets
// kNewFolderServicePassword, its one way in before an operator exists; a workstation's folder for a
// server gets none unless its administrator types one. The program itself knows no password of its own.
inline constexpr const char* kServicePasswordKey = "service.password";
inline constexpr const char* kNewFolderServicePassword = "9481";

sql::Credentials LoadCredentials(const os::IniFile& ini);
// kDbPageCacheKey's pages. Missing, empty or not a whole number from sql::kMinPageCache to
// sql::kMaxPageCache (or 0): kDefaultPageCache, so that a mistyped value never stops a login.
int PageCachePages(const os::IniFile& ini);
// A database login in tarvelon.ini that the program cannot hand the server as it stands; what() says which
// value of which file, and why, in the operator's words.
class LoginSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads tarvelon.ini in the program folder. Throws LoginSettingsError for a user or password the
// connection could not pass (sql::LoginValueFault), before anything attaches.
sql::Credentials LoadCredentials(const std::filesystem::path& program_dir);

// The service password of tarvelon.ini in the program folder. Empty (the service account off: no typed
// text is the service password) when the value is empty, the key is missing, or the file is missing or
// cannot be read.
os::SecretText ServicePassword(const std::filesystem::path& program_dir);

// The service login a workstation takes. Through a server the service password gives rights over the
// users list that the workstation's account may not have, so it is taken only from a tarvelon.ini that
// account can neither write nor replace (os::ChangeableBy), and never inside a user namespace, where the
// owners the program sees are not the real ones (os::InUserNamespace); with the embedded engine the
// account writes the database file itself, and the file's value is taken as it stands.
struct ServiceLogin {
  os::SecretText password;  // empty: no typed text is the service password
  // A password the file holds that is not taken, and why: the file or folder that lets the account change
  // it, or (changeable empty) a user namespace.
  os::SecretText ignored;
  std::filesystem::path changeable;
};
ServiceLogin ReadServiceLogin(const std::filesystem::path& program_dir, const std::string& database);

}  // namespace tv::data
