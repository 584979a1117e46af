/*
 * Picks the folder where file dialogs start. Home is HOME, or the working folder when HOME is
 * unset or empty. The first existing directory among these wins: the desktop named in
 * user-dirs.dirs, then home/Desktop, then home itself.
 */
#include "platform/os/desktop_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace tv::os {
namespace {

std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::current_path();
}

// XDG_DESKTOP_DIR="$HOME/Рабочий стол" as xdg-user-dirs writes it; nothing when the line is missing.
std::filesystem::path NamedDesktop(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path dirs =
      (config != nullptr && *config != '\0' ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(dirs);
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // From "$HOME/Desktop" only "/Desktop" is kept and made relative, so joining it to home does
    // not replace home with the root.
    if (value.starts_with("$HOME")) return home / std::filesystem::path(value.substr(5)).relative_path();
    return value;
  }
  return {};
}

}  // namespace

std::filesystem::path DesktopFolder() {
  const std::filesystem::path home = Home();
  std::error_code ec;
  // An error from is_directory sets ec and counts as no directory, so the next choice is tried.
  if (std::filesystem::path named = NamedDesktop(home); !named.empty() && std::filesystem::is_directory(named, ec))
    return named;
  if (std::filesystem::is_directory(home / "Desktop", ec)) return home / "Desktop";
  return home;
}

}  // namespace tv::os
