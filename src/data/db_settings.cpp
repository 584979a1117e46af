#include "data/db_settings.h"

namespace tv::data {

sql::Credentials LoadCredentials(const os::IniFile& ini) {
  sql::Credentials c;
  c.user = ini.Get(kDbUserKey);
  c.password = ini.Get(kDbPasswordKey);
  return c;
}

sql::Credentials LoadCredentials(const std::filesystem::path& program_dir) {
  return LoadCredentials(os::IniFile::Load(program_dir / kIniFileName));
}

std::string ServicePassword(const std::filesystem::path& program_dir) {
  return os::IniFile::Load(program_dir / kIniFileName).Get(kServicePasswordKey);
}

}  // namespace tv::data
