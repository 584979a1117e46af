#pragma once
// dBase tables as an independent reader sees them: Debian's python3-dbfread, which decodes the code page
// from the file's own header. The first line holds the field names; each record is one line of values
// separated by tabs (dates dd.mm.yyyy, numbers as Python prints them, a blank field empty).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tv::test {

std::vector<std::string> DbfDump(const std::filesystem::path& table);
// Every table of a folder by its name without ".dbf", read in one run of the reader.
std::map<std::string, std::vector<std::string>> DbfDumpFolder(const std::filesystem::path& folder);

}  // namespace tv::test
