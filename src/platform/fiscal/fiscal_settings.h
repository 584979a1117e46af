#pragma once
// Which cash register a workstation has and how it is reached, from tarvelon.ini:
//   fiscal.device   = journal             the register's device ("journal": a journal file, no register)
//   fiscal.journal  = fiscal_journal.txt  the journal file, relative to the program folder
//   fiscal.password = 30                  the register's operator password
//   fiscal.journal.fail = CloseCheck 80 Нет бумаги
//                                         the journal answers that call with that code and message: a
//                                         workstation or a test rehearses a failing register

#include <filesystem>
#include <memory>
#include <string>

#include "platform/fiscal/fiscal_register.h"
#include "platform/os/ini_file.h"

namespace tv::fiscal {

inline constexpr const char* kDeviceKey = "fiscal.device";
inline constexpr const char* kJournalKey = "fiscal.journal";
inline constexpr const char* kPasswordKey = "fiscal.password";
inline constexpr const char* kJournalFailKey = "fiscal.journal.fail";

inline constexpr const char* kJournalDevice = "journal";
inline constexpr const char* kDefaultJournal = "fiscal_journal.txt";
// The operator password registers come with from the factory, until the settings name another.
inline constexpr int kDefaultPassword = 30;

struct FiscalSettings {
  std::string device = kJournalDevice;
  std::filesystem::path journal;
  int password = kDefaultPassword;
  std::string journal_fail;
};

// Throws FiscalError for a password that is not a whole number from 0 up.
FiscalSettings LoadFiscalSettings(const os::IniFile& ini, const std::filesystem::path& program_dir);

// The register the settings name; throws FiscalError for a device or a failure setting it does not know.
std::unique_ptr<FiscalRegister> OpenRegister(const FiscalSettings& settings);

}  // namespace tv::fiscal
