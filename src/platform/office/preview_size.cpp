/*
 * Writes and reads the preview size file. Reading takes only the leading digits of each line, so
 * the "=1" tail and the carriage return are ignored.
 */
#include "platform/office/preview_size.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/office/office_error.h"
#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::office {

long RoundPoints(double points) { return std::lround(points); }

void WritePreviewSize(const std::filesystem::path& file, PreviewSize size) {
  // Width 400 and height 300 give "400=1\r\n300=1\r\n".
  std::string text = std::to_string(size.width) + "=1\r\n" + std::to_string(size.height) + "=1\r\n";
  try {
    os::WriteWholeFile(file, tv::text::ToCp1251(text));
  } catch (const os::WholeFileError&) {
    throw OfficeError("Не удалось записать " + file.string());
  }
}

std::optional<PreviewSize> ReadPreviewSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  long values[2];
  for (long& v : values) {
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    // A line with no leading digit makes the whole file unreadable. More than nine digits is
    // refused as well, which keeps stol within the range of a long.
    if (digits == 0 || digits > 9) return std::nullopt;
    v = std::stol(line.substr(0, digits));
  }
  return PreviewSize{values[0], values[1]};
}

}  // namespace tv::office
