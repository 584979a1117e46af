/*
 * Turns a library's parse failure into an operator message that names only the file's base name,
 * while the full path and the library's own text go to standard error.
 */
#include "platform/office/office_error.h"

#include <iostream>

namespace tv::office {

OfficeError DamagedWorkbook(const std::filesystem::path& file, std::string_view library_text) {
  std::cerr << "workbook " << file.string() << " not read: " << library_text << '\n';
  return OfficeError("Файл повреждён или это не книга Excel: " + file.filename().string());
}

}  // namespace tv::office
