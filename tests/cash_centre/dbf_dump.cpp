/*
 * Runs the embedded Python script once over a list of dBase tables and splits its printed output
 * back into lines per table. Dump walks the output line by line: an "@" line selects the entry
 * keyed by that path's file name without folder or extension, and each following line is appended
 * there until the next "@" line. DbfDumpFolder gathers a folder's tables first so that one run
 * covers them all.
 */
#include "dbf_dump.h"

#include "support/python_output.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tv::test {
namespace {

// Each table's lines follow a line "@" + its path.
constexpr const char* kScript = R"(
import sys, datetime, dbfread
def text(v):
    if v is None: return ''
    if isinstance(v, datetime.datetime): return v.strftime('%d.%m.%Y %H:%M:%S')
    if isinstance(v, datetime.date): return v.strftime('%d.%m.%Y')
    return str(v)
for path in sys.argv[1:]:
    t = dbfread.DBF(path, char_decode_errors='strict', ignore_missing_memofile=True)
    print('@' + path)
    print('\t'.join(f.name for f in t.fields))
    for r in t:
        print('\t'.join(text(v) for v in r.values()))
)";

std::map<std::string, std::vector<std::string>> Dump(const std::vector<std::filesystem::path>& tables) {
  std::vector<std::string> args;
  for (const auto& t : tables) args.push_back(t.string());
  const std::string out = PythonOutput(kScript, args);
  std::map<std::string, std::vector<std::string>> result;
  // Stays null until the first "@" line, so anything printed before it is dropped.
  std::vector<std::string>* current = nullptr;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    if (line.starts_with('@')) {
      current = &result[std::filesystem::path(line.substr(1)).stem().string()];
    } else if (current) {
      current->push_back(line);
    }
    // After the final newline start lands on out.size() and the loop stops, so no empty last line
    // is added; "@/d/t.dbf\nname\n" gives t → {"name"}.
    start = end + 1;
  }
  return result;
}

}  // namespace

std::vector<std::string> DbfDump(const std::filesystem::path& table) {
  auto all = Dump({table});
  return all.empty() ? std::vector<std::string>{} : all.begin()->second;
}

std::map<std::string, std::vector<std::string>> DbfDumpFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> tables;
  // Only the folder's own entries are listed, and only the exact lowercase extension ".dbf"
  // matches.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".dbf") tables.push_back(e.path());
  return Dump(tables);
}

}  // namespace tv::test
