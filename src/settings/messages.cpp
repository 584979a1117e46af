#include "settings/messages.h"

#include "platform/text/text.h"

namespace tv::settings {

std::string NotANumber(const std::string& label) {
  return "В поле \"" + std::string(text::Trim(label)) + "\" должно быть число!";
}

std::string StreetCodeTaken(const std::string& kod) { return "Улица с кодом " + kod + " уже есть!"; }

}  // namespace tv::settings
