/*
 * Builds the refusal texts that need the value in question: names are trimmed of blanks around
 * them, codes go in as given, and counts go in as decimal numbers.
 */
#include "settings/messages.h"

#include "platform/text/text.h"

namespace tv::settings {

// The label loses its leading alignment blanks before it is quoted.
std::string NotANumber(const std::string& label) {
  return "В поле \"" + std::string(text::Trim(label)) + "\" должно быть число!";
}

std::string StreetCodeTaken(const std::string& kod) { return "Улица с кодом " + kod + " уже есть!"; }

std::string NameTaken(const std::string& name) {
  return "Наименование \"" + std::string(text::Trim(name)) + "\" уже есть в справочнике!";
}

std::string UserNameTaken(const std::string& name) {
  return "Пользователь \"" + std::string(text::Trim(name)) + "\" уже добавлен на другом рабочем месте: задайте другое имя!";
}

std::string StreetNameTaken(const std::string& name) {
  return "Улица \"" + std::string(text::Trim(name)) + "\" уже есть в этом населённом пункте!";
}

std::string NoSuchSettlement(const std::string& punkt) {
  // A blank settlement code asks for one to be typed rather than naming a code.
  if (text::Trim(punkt).empty()) return "Укажите код населённого пункта улицы!";
  return "Населённого пункта с кодом " + punkt + " нет в справочнике!";
}

// The account count appears in parentheses after the code.
std::string StreetInUseMoved(const std::string& kod, long accounts) {
  return "Улица с кодом " + kod + " есть в лицевых счетах (" + std::to_string(accounts) +
         "): перенос в другой населённый пункт запрещён!";
}

std::string SettlementHasStreets(long streets) {
  return "Населённому пункту принадлежат улицы (" + std::to_string(streets) + "): удаление запрещено!";
}

// TariffCodeInUse("7", 2, 15) names code 7, with 2 norms and 15 accounts in parentheses.
std::string TariffCodeInUse(const std::string& kod, long norms, long accounts) {
  return "Тариф с кодом " + kod + " указан в удобствах (" + std::to_string(norms) + ") и у лицевых счетов (" +
         std::to_string(accounts) + "): изменение кода запрещено!";
}

std::string NormCodeInUse(const std::string& kod, long accounts) {
  return "Удобство с кодом " + kod + " есть в лицевых счетах (" + std::to_string(accounts) +
         "): изменение кода запрещено!";
}

}  // namespace tv::settings
