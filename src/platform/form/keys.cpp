/*
 * Translates between key names, virtual key codes and typed characters. One name table serves both
 * directions, so the aliases Escape, Return and Del resolve to the same codes as Esc, Enter and
 * Delete. Function keys, letters and digits are computed rather than listed.
 */
#include "platform/form/keys.h"

#include <array>
#include <string_view>
#include <utility>

namespace tv::form {
namespace {

// KeyName takes the first entry with a matching code, so the aliases placed after the main names
// are never produced by it.
constexpr std::array<std::pair<std::string_view, int>, 17> kNamed{{
    {"Backspace", vk::Backspace}, {"Tab", vk::Tab},     {"Enter", vk::Enter},       {"Esc", vk::Esc},
    {"Space", vk::Space},         {"PageUp", vk::PageUp}, {"PageDown", vk::PageDown}, {"End", vk::End},
    {"Home", vk::Home},           {"Left", vk::Left},   {"Up", vk::Up},             {"Right", vk::Right},
    {"Down", vk::Down},           {"Delete", vk::Delete}, {"Escape", vk::Esc},      {"Return", vk::Enter},
    {"Del", vk::Delete},
}};

}  // namespace

std::optional<int> KeyCodeByName(std::string_view name) {
  for (const auto& [n, code] : kNamed) {
    if (n == name) return code;
  }
  // Only "F" followed by one or two digits is read, case-sensitively. "F05" gives F5, while "F0",
  // "F13" and "f5" give nullopt.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return vk::F1 + n - 1;
    return std::nullopt;
  }
  // Single letters must be uppercase, so "a" gives nullopt.
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
  }
  return std::nullopt;
}

std::string KeyName(int code) {
  for (const auto& [n, c] : kNamed) {
    if (c == code) return std::string(n);
  }
  // Other codes come back as their decimal number, e.g. 186 gives "186", which KeyCodeByName does
  // not read back.
  if (code >= vk::F1 && code <= vk::F12) return "F" + std::to_string(code - vk::F1 + 1);
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  return std::to_string(code);
}

int KeyCodeOfChar(char32_t ch) {
  // Lowercase letters carry the uppercase key code, e.g. 'q' gives 81.
  if (ch >= U'a' && ch <= U'z') return static_cast<int>(ch - U'a' + 'A');
  if (ch >= U'A' && ch <= U'Z') return static_cast<int>(ch);
  if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch);
  if (ch == U' ') return vk::Space;
  // Cyrillic letters carry the code of the key they share on the standard Russian layout.
  static constexpr std::u32string_view kRussian = U"фисвуапршолдьтщзйкыегмцчня";  // keys A..Z
  char32_t lower = ch;
  // Uppercase Cyrillic А..Я is shifted to lowercase by one fixed offset. Ё lies outside that range
  // and is handled on its own.
  if (ch >= U'А' && ch <= U'Я') lower = ch + (U'а' - U'А');
  if (ch == U'Ё') lower = U'ё';
  // The position in kRussian is the offset from 'A', so the first entry gives 65.
  if (auto pos = kRussian.find(lower); pos != std::u32string_view::npos) return 'A' + static_cast<int>(pos);
  switch (lower) {
    case U'х': return 219;
    case U'ъ': return 221;
    case U'ж': return 186;
    case U'э': return 222;
    case U'б': return 188;
    case U'ю': return 190;
    case U'ё': return 192;
    // Any other character, ASCII punctuation included, has no key code here.
    default: return 0;
  }
}

}  // namespace tv::form
