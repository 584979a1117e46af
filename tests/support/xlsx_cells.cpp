/*
 * Reads a workbook's cells by running an openpyxl script through PythonOutput. Each tab-separated
 * line of its output is parsed into one entry of a map keyed by cell address.
 */
#include "support/xlsx_cells.h"

#include <array>
#include <sstream>
#include <stdexcept>

#include "support/python_output.h"

namespace tv::test {
namespace {

// One line a cell: address, kind, value, format, separated by tabs (line feeds of texts as "\n").
constexpr const char* kXlsxScript = R"(
import sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[int(sys.argv[2]) - 1]
for row in sheet.iter_rows():
    for c in row:
        v = c.value
        if v is None: continue
        if isinstance(v, datetime.datetime): kind, text = 'd', v.strftime('%Y-%m-%d')
        elif isinstance(v, bool): kind, text = 's', str(v)
        elif isinstance(v, (int, float)): kind, text = 'n', repr(v)
        else: kind, text = 's', str(v)
        print('\t'.join([c.coordinate, kind, text.replace('\n', '\\n'), str(c.number_format)]))
)";

}  // namespace

std::map<std::string, XlsxCell> XlsxCells(const std::filesystem::path& workbook, int sheet) {
  const std::string out = PythonOutput(kXlsxScript, {workbook.string(), std::to_string(sheet)});
  // Python reports its errors on stderr, which is not captured, so a failed script and a sheet
  // with no values both arrive here as empty output.
  if (out.empty()) throw std::runtime_error("openpyxl read nothing of " + workbook.string());
  std::map<std::string, XlsxCell> cells;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::array<std::string, 4> f;
    std::istringstream parts(line);
    // Fields missing from a short line stay empty strings.
    for (std::string& part : f) std::getline(parts, part, '\t');
    // "F7\tn\t12.5\t0.00" becomes cells["F7"] = {'n', "12.5", "0.00"}; a line whose kind field is
    // not one character, such as a blank one, is dropped.
    if (f[1].size() == 1) cells[f[0]] = {f[1][0], f[2], f[3]};
  }
  return cells;
}

}  // namespace tv::test
