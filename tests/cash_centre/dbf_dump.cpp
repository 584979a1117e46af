#include "dbf_dump.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tv::test {
namespace {

constexpr const char* kScript = R"(
import sys, datetime, dbfread
t = dbfread.DBF(sys.argv[1], char_decode_errors='strict', ignore_missing_memofile=True)
print('\t'.join(f.name for f in t.fields))
def text(v):
    if v is None: return ''
    if isinstance(v, datetime.datetime): return v.strftime('%d.%m.%Y %H:%M:%S')
    if isinstance(v, datetime.date): return v.strftime('%d.%m.%Y')
    return str(v)
for r in t:
    print('\t'.join(text(v) for v in r.values()))
)";

}  // namespace

std::vector<std::string> DbfDump(const std::filesystem::path& table) {
  const std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c \"$0\" '" + table.string() + "'";
  // The script goes through the environment-free route of an argument: no quotes inside it need escaping.
  std::string quoted;
  for (char c : std::string(kScript)) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
    quoted += c;
  }
  std::string line = command;
  line.replace(line.find("$0"), 2, quoted);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run python3");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    lines.push_back(out.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace tv::test
