#pragma once
// Colours as the design and the handlers give them: ARGB in one 32-bit value ($FFE0FFFF is opaque light cyan).

#include <cstdint>

namespace tv::form {

using Color = std::uint32_t;

namespace colors {
inline constexpr Color None = 0x00000000;  // "not set": the view uses the control's default
inline constexpr Color Black = 0xFF000000;
inline constexpr Color White = 0xFFFFFFFF;
inline constexpr Color LightCyan = 0xFFE0FFFF;   // normal and valid items
inline constexpr Color LightCoral = 0xFFF08080;  // expired or attention items
inline constexpr Color DimGrey = 0xFF696969;     // detail rows
inline constexpr Color Red = 0xFFFF0000;
}  // namespace colors

constexpr std::uint8_t Alpha(Color c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t Red(Color c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t Green(Color c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t Blue(Color c) { return static_cast<std::uint8_t>(c); }

}  // namespace tv::form
