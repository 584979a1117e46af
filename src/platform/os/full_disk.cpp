#include "platform/os/full_disk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace tv::os {

namespace {

// The C library's words (English and Russian), the engine's own for its sort files, the office suite's
// error class.
constexpr std::array<std::string_view, 5> kFullDiskTexts = {"No space left on device",
                                                            "На устройстве не осталось свободного места",
                                                            "free disk space exhausted", "Class:Space",
                                                            "Disk full"};

bool Contains(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// The first absolute path the text names: an office URL <file:///...>, a quoted "/..." (the engine), a
// bracketed [/...] (the C++ library) or a bare /... after a space (this program's own texts).
std::string NamedPath(std::string_view text) {
  const auto until = [&text](size_t from, std::string_view ends) {
    const size_t end = text.find_first_of(ends, from);
    return std::string(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
  };
  if (const size_t at = text.find("file://"); at != std::string_view::npos) return until(at + 7, "> \n\"");
  if (const size_t at = text.find("\"/"); at != std::string_view::npos) return until(at + 1, "\"\n");
  if (const size_t at = text.find("[/"); at != std::string_view::npos) return until(at + 1, "]\n");
  if (const size_t at = text.find(" /"); at != std::string_view::npos) {
    std::string path = until(at + 1, " \n");
    while (!path.empty() && (path.back() == ':' || path.back() == ',' || path.back() == '.')) path.pop_back();
    return path;
  }
  return {};
}

}  // namespace

std::string FullDiskWords(const std::string& folder) {
  return folder.empty() ? "недостаточно места на диске" : "недостаточно места на диске в папке " + folder;
}

std::optional<std::string> FullDiskFolder(std::string_view text) {
  if (std::none_of(kFullDiskTexts.begin(), kFullDiskTexts.end(),
                   [text](std::string_view full) { return Contains(text, full); }))
    return std::nullopt;
  const std::string path = NamedPath(text);
  if (path.empty()) return std::string();
  return std::filesystem::path(path).parent_path().string();
}

std::optional<std::string> FullDiskMessage(std::string_view message) {
  const std::optional<std::string> folder = FullDiskFolder(message);
  if (!folder) return std::nullopt;
  const size_t colon = std::min(message.find(": "), message.find('\n'));
  const std::string words = FullDiskWords(*folder) + ". Освободите место и повторите";
  if (colon == std::string_view::npos) {
    std::string capital = words;
    capital.replace(0, 2, "Н");  // "н" is two bytes
    return capital;
  }
  return std::string(message.substr(0, colon)) + (message[colon] == '\n' ? "\n" : ": ") + words;
}

}  // namespace tv::os
