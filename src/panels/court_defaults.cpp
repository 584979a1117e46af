/*
 * Reads, splits and writes the court application's kept values. ReadCourtDefaults turns the file's
 * bytes into UTF-8 text, and SplitCourtDefaults cuts that text into the four values.
 * WriteCourtDefaults turns four values back into the single line the reader expects.
 */
#include "panels/court_defaults.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/os/whole_file.h"
#include "platform/text/text.h"

namespace tv::panels {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::optional<CourtValues> SplitCourtDefaults(std::string_view text) {
  if (text.empty()) return std::nullopt;
  CourtValues values;
  // Each value takes the text before its comma. The first value without a comma after it, and
  // every one after, stays empty, so "a,b" gives "a" and then three empty values.
  for (std::string& value : values) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      text = {};
      continue;
    }
    value = std::string(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  return values;
}

std::optional<std::string> ReadCourtDefaults(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::status(file, ec).type();
  // A missing file is no error. Any other status failure leaves the type other than regular and is
  // reported as unreadable.
  if (type == std::filesystem::file_type::not_found) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (type != std::filesystem::file_type::regular || !in.is_open())
    throw std::runtime_error("Не удалось прочитать " + file.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("Не удалось прочитать " + file.string());
  // Text without the UTF-8 mark is taken as Windows-1251, the encoding WriteCourtDefaults uses.
  if (bytes.starts_with(kUtf8Mark)) return bytes.substr(kUtf8Mark.size());
  return text::FromCp1251(bytes);
}

void WriteCourtDefaults(const std::filesystem::path& file, const CourtValues& values) {
  std::string line;
  for (std::string value : values) {
    std::replace(value.begin(), value.end(), ',', '.');
    line += value + ",";
  }
  line += "\r\n";
  const std::string bytes = text::ToCp1251(line);
  try {
    os::WriteWholeFile(file, bytes);
  } catch (const os::WholeFileError&) {
    throw std::runtime_error("Не удалось записать " + file.string());
  }
}

}  // namespace tv::panels
