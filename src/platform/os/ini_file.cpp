#include "platform/os/ini_file.h"

#include <cerrno>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::os {

IniFile IniFile::Load(const std::filesystem::path& file) {
  IniFile ini;
  SecretText bytes;
  try {
    bytes = ReadSettingsFile(file);
  } catch (const std::system_error& e) {
    // Every key then takes its default; a file there that cannot be taken is said in the log.
    if (e.code().value() != ENOENT)
      std::cerr << "tarvelon: settings " << file.string() << " not read: " << SettingsFileFailure(e) << '\n';
    return ini;
  }
  // Read in place: no copy of a line is made but the value kept.
  std::string_view rest = bytes;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view t = text::Trim(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    ini.values_[std::string(text::Trim(t.substr(0, eq)))] = SecretText(text::Trim(t.substr(eq + 1)));
  }
  return ini;
}

SecretText IniFile::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? SecretText(fallback) : it->second;
}

bool IniFile::KeepsExactly(std::string_view value) {
  return text::Trim(value) == value && value.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

void IniFile::Save(const std::filesystem::path& file) const {
  size_t size = 0;
  for (const auto& [k, v] : values_) size += k.size() + v.size() + 4;
  SecretText text = SecretText::WithRoom(size);
  for (const auto& [k, v] : values_) {
    if (!KeepsExactly(v))
      throw std::runtime_error("Значение " + k + " нельзя записать в " + file.string() +
                               " так, чтобы оно прочиталось прежним: оно начинается или кончается пробелом либо "
                               "занимает несколько строк.");
    text.append(k).append(" = ").append(v).append("\n");
  }
  // Readable by its owner only, also when an older file was readable by all: it holds passwords.
  try {
    WriteWholeFile(file, text, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  } catch (const WholeFileError&) {
    throw std::runtime_error("Не удалось записать файл " + file.string());
  }
}

}  // namespace tv::os
