#pragma once
// A dBase table as an independent reader sees it: Debian's python3-dbfread, which decodes the code page
// from the file's own header. The first line holds the field names; each record is one line of values
// separated by tabs (dates dd.mm.yyyy, numbers as Python prints them, a blank field empty).

#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

std::vector<std::string> DbfDump(const std::filesystem::path& table);

}  // namespace tv::test
