/*
 * Reads the register's settings from the ini file and builds the register they name. Only the
 * journal device is known, and a journal failure setting becomes one FailOn rule on it.
 */
#include "platform/fiscal/fiscal_settings.h"

#include <charconv>
#include <sstream>

#include "platform/fiscal/fiscal_error.h"
#include "platform/fiscal/journal_register.h"

namespace tv::fiscal {

FiscalSettings LoadFiscalSettings(const os::IniFile& ini, const std::filesystem::path& program_dir) {
  FiscalSettings s;
  s.device = ini.Get(kDeviceKey, kJournalDevice);
  std::string journal = ini.Get(kJournalKey);
  s.journal = program_dir / (journal.empty() ? kDefaultJournal : journal);  // an absolute path stays as it is
  std::string password = ini.Get(kPasswordKey, std::to_string(kDefaultPassword));
  auto [end, ec] = std::from_chars(password.data(), password.data() + password.size(), s.password);
  // The whole text must be a number: "30x" or an empty text fails the end check, and a negative
  // number is refused after parsing.
  if (ec != std::errc() || end != password.data() + password.size() || s.password < 0)
    throw FiscalError("Пароль кассы (" + std::string(kPasswordKey) + " в tarvelon.ini) должен быть числом");
  s.journal_fail = ini.Get(kJournalFailKey);
  return s;
}

std::unique_ptr<FiscalRegister> OpenRegister(const FiscalSettings& settings) {
  if (settings.device != kJournalDevice) throw FiscalError("Неизвестное устройство кассы: " + settings.device);
  auto journal = std::make_unique<JournalRegister>(settings.journal);
  if (!settings.journal_fail.empty()) {
    std::istringstream in(settings.journal_fail);
    std::string call, message;
    int code = 0;
    // The first word is the call and the next a nonzero number, since 0 would mean success. The
    // rest of the line, with its leading blanks skipped, is the message and may be empty.
    if (!(in >> call >> code) || code == 0)
      throw FiscalError("Неверная настройка " + std::string(kJournalFailKey) + ": " + settings.journal_fail);
    std::getline(in >> std::ws, message);
    journal->FailOn(call, code, message);
  }
  return journal;
}

}  // namespace tv::fiscal
