#include "platform/os/whole_file.h"

#include <unistd.h>

#include <fstream>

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

}  // namespace tv::os
