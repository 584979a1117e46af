#pragma once
// The SMS settings: the one row of `sms` as its in-memory copy smscentr holds it (the gateway login `log`,
// empty when no notice goes out at all; the password `pas`; the four notice switches `st`), and the
// gateway's addresses from tarvelon.ini.

#include <filesystem>
#include <string>

#include "platform/memtable/memtable.h"

namespace tv::notify {

// The notices by their switch's place in `st`.
enum class SmsNotice { Readings = 0, Debt = 1, Court = 2, Verification = 3 };

struct SmsSettings {
  std::string log;
  std::string pas;
  std::string st;

  // A switch is on only when its character is exactly "1"; a missing character counts as off.
  bool On(SmsNotice notice) const;
  // A notice of this kind may go out at all: there is a login and its switch is on.
  bool Sends(SmsNotice notice) const { return !log.empty() && On(notice); }
};

// The current row of smscentr; all empty when the copy holds no row. Safe from any thread.
SmsSettings ReadSmsSettings(MemTable& smscentr);

// The gateway's address (scheme, host and port; the requests' paths follow it) and the page where an
// account with the gateway is opened, from tarvelon.ini in the program folder.
inline constexpr const char* kGatewayKey = "sms.gateway";
inline constexpr const char* kDefaultGateway = "http://sms.tarvelon.example";
inline constexpr const char* kSignupPageKey = "sms.signup_page";
inline constexpr const char* kDefaultSignupPage = "http://sms.tarvelon.example/";
std::string GatewayAddress(const std::filesystem::path& program_dir);
std::string SignupPage(const std::filesystem::path& program_dir);

}  // namespace tv::notify
