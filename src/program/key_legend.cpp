/*
 * Builds the main screen's key legend from a fixed list of twelve lines.
 */
#include "program/key_legend.h"

#include <array>
#include <string_view>

namespace tv::program {

std::string KeyLegend() {
  static constexpr std::array<std::string_view, 12> kLines = {
      "Esc - Выход",
      "Enter - Выбор",
      "F1 - Свернуть",
      "F2 - Тихий режим",
      "F3 - Предпросмотр",
      "F4 - Пред. документ",
      "F7 - Добавить в хронологию",
      "F8 - Пометка \"Договор.\"",
      "F9 - Пометка \"Извещение.\"",
      "F10 - Пометка \"В суде.\"",
      "F11 - Снять пометку.",
      "F12 - Пометка \"ФССП.\"",
  };
  std::string legend;
  for (std::string_view line : kLines) {
    // A newline goes between lines only, so there is none before the first line or after the last.
    if (!legend.empty()) legend += '\n';
    legend += line;
  }
  return legend;
}

}  // namespace tv::program
