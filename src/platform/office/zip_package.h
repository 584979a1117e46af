#pragma once
// The parts of a workbook file (a zip archive) held in memory, in their original order, so that a save
// writes back every part it did not change byte for byte.

#include <filesystem>
#include <string>
#include <vector>

namespace tv::office {

class ZipPackage {
 public:
  // Throws OfficeError when the file is missing, is not a zip archive or is damaged.
  static ZipPackage Read(const std::filesystem::path& file);

  bool Has(const std::string& name) const;
  // Throws OfficeError naming the part when it is missing.
  const std::string& Get(const std::string& name) const;
  void Set(const std::string& name, std::string data);
  void Remove(const std::string& name);

  // Writes a temporary file beside the target and renames it over the target, so a failed save leaves
  // the old file as it was.
  void Write(const std::filesystem::path& file) const;

 private:
  struct Entry {
    std::string name;
    std::string data;
  };
  std::vector<Entry> entries_;
  std::filesystem::path source_;
};

}  // namespace tv::office
