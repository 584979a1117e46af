#include "platform/os/full_disk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tv::os {

namespace {

// Below this a file system is full for any write that extends a file: the engine grows a database by
// many pages at a time.
constexpr std::uintmax_t kNextToNone = 1024 * 1024;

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

std::optional<std::string> FullDiskOfWrite(std::string_view text, const std::filesystem::path& folder) {
  const std::optional<std::string> said = FullDiskFolder(text);
  if (said && !said->empty()) return said;
  if (said || FolderShortOfRoom(folder.empty() ? "." : folder, 0)) return folder.string();
  return std::nullopt;
}

bool FolderShortOfRoom(const std::filesystem::path& folder, std::uintmax_t needed) {
  std::error_code unknown;
  const std::filesystem::space_info room = std::filesystem::space(folder, unknown);
  return !unknown && (room.available < needed || room.available < kNextToNone);
}

std::filesystem::filesystem_error FullDiskError(const std::string& what, const std::filesystem::path& file) {
  return std::filesystem::filesystem_error(what, file, std::make_error_code(std::errc::no_space_on_device));
}

}  // namespace tv::os
