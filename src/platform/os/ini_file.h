#pragma once
// tarvelon.ini beside the program: "key = value" lines in UTF-8; "#" and ";" start comments.
// Holds what must not live in code (database user and password, service password, endpoints): the
// file's bytes and every value are wiped from memory once they are no longer held.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/os/secret_text.h"

namespace tv::os {

class IniFile {
 public:
  IniFile() = default;
  // Reads the file; a missing file gives an empty set, so every key takes its default.
  static IniFile Load(const std::filesystem::path& file);

  SecretText Get(const std::string& key, const std::string& fallback = {}) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, SecretText value) { values_[key] = std::move(value); }

  // Whether Load gives back this value as Save writes it: a line holds one value, and the blanks around
  // it are not part of it.
  static bool KeepsExactly(std::string_view value);

  // Writes every key in order; the file is replaced whole and left readable by its owner only. Throws,
  // writing nothing, when a value would not be read back as it stands (KeepsExactly).
  void Save(const std::filesystem::path& file) const;

 private:
  std::map<std::string, SecretText> values_;
};

}  // namespace tv::os
