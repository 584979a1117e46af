#pragma once
// An import template as the state system issues it, written with libxlsxwriter: its sheets with header
// rows, and on sheet 1 a cell left in the data area (D of the first data row, a column no kind fills) and
// one well below it (A40).

#include <filesystem>

namespace tv::panels::test {

void WriteUploadTemplate(const std::filesystem::path& file, int sheets, int header_rows);

}  // namespace tv::panels::test
