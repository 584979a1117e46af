/*
 * Reads the SMS settings from smscentr's current row and the gateway's two addresses from
 * tarvelon.ini in the program folder; a missing key falls back to its default.
 */
#include "notify/sms_settings.h"

#include "data/db_settings.h"
#include "platform/os/ini_file.h"

namespace tv::notify {
namespace {

std::string Setting(const std::filesystem::path& program_dir, const char* key, const char* fallback) {
  return os::IniFile::Load(program_dir / data::kIniFileName).Get(key, fallback);
}

}  // namespace

bool SmsSettings::On(SmsNotice notice) const {
  const auto at = static_cast<size_t>(notice);
  return at < st.size() && st[at] == '1';
}

SmsSettings ReadSmsSettings(MemTable& smscentr) {
  // The hold lasts until return, so the checks and all three field reads happen under it.
  auto hold = smscentr.Hold();
  if (!smscentr.Active() || smscentr.RecordCount() == 0) return {};
  // With no current row, the first row is read.
  if (smscentr.RecNo() == 0) smscentr.First();
  return {smscentr.FieldByName("log").AsString(), smscentr.FieldByName("pas").AsString(),
          smscentr.FieldByName("st").AsString()};
}

std::string GatewayAddress(const std::filesystem::path& program_dir) {
  return Setting(program_dir, kGatewayKey, kDefaultGateway);
}

std::string SignupPage(const std::filesystem::path& program_dir) {
  return Setting(program_dir, kSignupPageKey, kDefaultSignupPage);
}

}  // namespace tv::notify
