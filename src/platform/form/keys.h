#pragma once
// Key presses as the handlers see them: a virtual key code and a character, both passed by reference so
// that a handler consumes the press by setting them to 0.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv::form {

namespace vk {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // '0'..'9' are 48..57
inline constexpr int A = 65;       // 'A'..'Z' are 65..90
inline constexpr int F1 = 112;     // F1..F12 are 112..123
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F6 = 117;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F9 = 120;
inline constexpr int F10 = 121;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
}  // namespace vk

// Modifier keys held during a press (a set of bits).
enum Shift : unsigned { kNoShift = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// A handler consumes a press: nothing after it sees the key or the character.
inline void ConsumeKey(int& key, char32_t& ch) {
  key = 0;
  ch = 0;
}

// A handler of a key event: (sender, key code, character, modifiers).
class Control;
using KeyHandler = std::function<void(Control& sender, int& key, char32_t& ch, unsigned shift)>;

// "Enter", "F5", "PageUp", ... (as the driver's scripts write them); nullopt for an unknown name.
std::optional<int> KeyCodeByName(std::string_view name);
// The name of a key code, or its number when it has none.
std::string KeyName(int code);
// The key code that carries a typed character (letters and digits their own codes, others 0).
int KeyCodeOfChar(char32_t ch);

}  // namespace tv::form
