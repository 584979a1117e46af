#pragma once
// Every failure of the spreadsheet layer: a workbook that cannot be read or written, a cell or sheet that
// does not exist, LibreOffice or the printer refusing. The message is meant for the operator.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv::office {

class OfficeError : public std::runtime_error {
 public:
  explicit OfficeError(const std::string& message) : std::runtime_error(message) {}
};

// A part of a workbook that the XML reader refused. Its message names the part in words; the workbook
// that holds it turns it into DamagedWorkbook, which names the file.
class DamagedPart : public OfficeError {
 public:
  DamagedPart(const std::string& part, std::string library_text)
      : OfficeError("Часть книги " + part + " повреждена"), library_text_(part + ": " + std::move(library_text)) {}
  const std::string& LibraryText() const { return library_text_; }

 private:
  std::string library_text_;
};

// A file that cannot be read as a workbook: the operator is told so in the program's words with the file's
// name ("Файл повреждён или это не книга Excel: plat.xlsx"); the library's own text goes to the log alone.
OfficeError DamagedWorkbook(const std::filesystem::path& file, std::string_view library_text);

}  // namespace tv::office
