#pragma once
// Texts the key dispatcher posts in `mes`, with their kind digit.

namespace tv::dispatch {

inline constexpr const char* kQuietOn = "1Тихий режим включен.";
inline constexpr const char* kQuietOff = "1Тихий режим выключен.";
inline constexpr const char* kPreviewOn = "1Режим предпросмотра включен.";
inline constexpr const char* kPreviewOff = "1Режим предпросмотра выключен.";

}  // namespace tv::dispatch
