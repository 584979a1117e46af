#pragma once
// tarvelon.ini beside the program: "key = value" lines in UTF-8; "#" and ";" start comments.
// Holds what must not live in code (database user and password, service password, endpoints).

#include <filesystem>
#include <map>
#include <string>

namespace tv::os {

class IniFile {
 public:
  IniFile() = default;
  // Reads the file; a missing file gives an empty set, so every key takes its default.
  static IniFile Load(const std::filesystem::path& file);

  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

  // Writes every key in order; the file is replaced whole and left readable by its owner only.
  void Save(const std::filesystem::path& file) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace tv::os
