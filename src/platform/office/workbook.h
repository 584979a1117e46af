#pragma once
// A workbook file (.xlsx) opened in the program's own memory: its worksheets by number in the workbook's
// order, saved back as .xlsx with every part that was not touched kept as it was.

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/styles.h"
#include "platform/office/worksheet.h"
#include "platform/office/zip_package.h"

namespace tv::office {

class Workbook {
 public:
  // Throws OfficeError with a message for the operator when the file is missing, is not a workbook, is
  // damaged or lacks a part it needs.
  static std::unique_ptr<Workbook> Open(const std::filesystem::path& file);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  int WorksheetCount() const;
  // Worksheets numbered from 1 in the workbook's order (chart sheets are not counted).
  Worksheet& Worksheets(int number);
  Worksheet& ActiveSheet();

  // Writes the workbook as .xlsx; the file may be the one it was opened from.
  void Save(const std::filesystem::path& file);

  // For the worksheets.
  std::string SharedString(std::string_view index) const;
  Styles& GetStyles() { return *styles_; }
  const Styles& GetStyles() const { return *styles_; }
  bool Date1904() const { return date1904_; }
  void SetDefinedName(const std::string& name, int local_sheet, const std::string& value);
  std::string DefinedName(const std::string& name, int local_sheet) const;
  void MarkModified() { modified_ = true; }
  void MarkStyles() { styles_modified_ = true; }
  void MarkFormulas();

 private:
  struct Relationship {
    std::string id, type, target;
  };
  struct SheetEntry {
    std::string name, part;
    int position = 0;  // among all sheets, as the workbook's defined names count them
    std::unique_ptr<Worksheet> sheet;
  };
  Workbook() = default;
  static std::unique_ptr<Workbook> Read(const std::filesystem::path& file);
  std::vector<Relationship> ReadRelationships(const std::string& part) const;
  void AddPart(const std::string& part, const std::string& content_type, const std::string& rel_type);
  void RemovePart(const std::string& part);
  Worksheet& Load(SheetEntry& entry);

  std::filesystem::path path_;
  ZipPackage package_;
  std::string workbook_part_;
  std::unique_ptr<pugi::xml_document> workbook_xml_;
  std::vector<SheetEntry> sheets_;  // worksheets only, in order
  std::vector<std::string> shared_strings_;
  std::unique_ptr<Styles> styles_;
  std::string styles_part_;
  int active_ = 0;  // index into sheets_
  bool date1904_ = false;
  bool modified_ = false;
  bool styles_modified_ = false;
  bool workbook_modified_ = false;
};

}  // namespace tv::office
