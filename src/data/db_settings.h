#pragma once
// The program's settings from tarvelon.ini beside it: the database login and the service password. The
// embedded engine needs no login; a Firebird server needs the user and password that its administrator
// gave this installation.

#include <filesystem>
#include <string>

#include "platform/os/ini_file.h"
#include "platform/sql/connection.h"

namespace tv::data {

inline constexpr const char* kIniFileName = "tarvelon.ini";
inline constexpr const char* kDbUserKey = "database.user";
inline constexpr const char* kDbPasswordKey = "database.password";
// The service account's password. A new program folder's settings get kNewFolderServicePassword; the
// program itself knows no password of its own.
inline constexpr const char* kServicePasswordKey = "service.password";
inline constexpr const char* kNewFolderServicePassword = "9481";

sql::Credentials LoadCredentials(const os::IniFile& ini);
// Reads tarvelon.ini in the program folder.
sql::Credentials LoadCredentials(const std::filesystem::path& program_dir);

// The service password of tarvelon.ini in the program folder. Empty (the service account off: no typed
// text is the service password) when the value is empty, the key is missing, or the file is missing or
// cannot be read.
std::string ServicePassword(const std::filesystem::path& program_dir);

}  // namespace tv::data
