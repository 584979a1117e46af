#include "platform/os/whole_file.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace tv::os {

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".tmp" + std::to_string(::getpid());
  auto fail = [&] {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw WholeFileError("Не удалось записать файл " + file.string());
  };
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail();
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) fail();
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace tv::os
