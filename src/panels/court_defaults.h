#pragma once
// 1.txt in the program folder: the court application's four values kept between runs (magistrate, court
// section, resolution number, power of attorney number). One line in Windows-1251 ended by CR LF, each
// value followed by a comma; a comma inside a value is written as a point.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "program/reserved_files.h"

namespace tv::panels {

using program::kCourtDefaultsFile;

using CourtValues = std::array<std::string, 4>;

// The four values in turn, each the text up to the next comma; once the commas run out the rest are
// empty. None for an empty text, which changes nothing.
std::optional<CourtValues> SplitCourtDefaults(std::string_view text);

// The file's text in UTF-8 (a UTF-8 byte-order mark is honoured); none when the file does not exist.
// Throws std::runtime_error when it exists and cannot be read.
std::optional<std::string> ReadCourtDefaults(const std::filesystem::path& file);

// Rewrites the file whole. Throws std::runtime_error when it cannot be written.
void WriteCourtDefaults(const std::filesystem::path& file, const CourtValues& values);

}  // namespace tv::panels
