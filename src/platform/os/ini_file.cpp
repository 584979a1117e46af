#include "platform/os/ini_file.h"

#include <cerrno>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::os {

IniFile IniFile::Load(const std::filesystem::path& file) {
  IniFile ini;
  std::string bytes;
  try {
    bytes = ReadSettingsFile(file);
  } catch (const std::system_error& e) {
    // Every key then takes its default; a file there that cannot be taken is said in the log.
    if (e.code().value() != ENOENT)
      std::cerr << "tarvelon: settings " << file.string() << " not read: " << SettingsFileFailure(e) << '\n';
    return ini;
  }
  std::istringstream in(bytes);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const std::string t(text::Trim(line));
    if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    ini.values_[std::string(text::Trim(std::string_view(t).substr(0, eq)))] =
        std::string(text::Trim(std::string_view(t).substr(eq + 1)));
  }
  return ini;
}

std::string IniFile::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool IniFile::KeepsExactly(std::string_view value) {
  return text::Trim(value) == value && value.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

void IniFile::Save(const std::filesystem::path& file) const {
  std::string text;
  for (const auto& [k, v] : values_) {
    if (!KeepsExactly(v))
      throw std::runtime_error("Значение " + k + " нельзя записать в " + file.string() +
                               " так, чтобы оно прочиталось прежним: оно начинается или кончается пробелом либо "
                               "занимает несколько строк.");
    text += k + " = " + v + "\n";
  }
  // Readable by its owner only, also when an older file was readable by all: it holds passwords.
  try {
    WriteWholeFile(file, text, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  } catch (const WholeFileError&) {
    throw std::runtime_error("Не удалось записать файл " + file.string());
  }
}

}  // namespace tv::os
