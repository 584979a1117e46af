#pragma once
// The database login of the program, from tarvelon.ini beside it. The embedded engine needs none;
// a Firebird server needs the user and password that its administrator gave this installation.

#include <filesystem>

#include "platform/os/ini_file.h"
#include "platform/sql/connection.h"

namespace tv::data {

inline constexpr const char* kIniFileName = "tarvelon.ini";
inline constexpr const char* kDbUserKey = "database.user";
inline constexpr const char* kDbPasswordKey = "database.password";

sql::Credentials LoadCredentials(const os::IniFile& ini);
// Reads tarvelon.ini in the program folder.
sql::Credentials LoadCredentials(const std::filesystem::path& program_dir);

}  // namespace tv::data
