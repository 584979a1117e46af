#pragma once
// Export workbooks as the state housing system issues them, written with libxlsxwriter: two title rows,
// then the data from row 3, each sheet given as its cells.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::state_exports::test {

// (row, column) -> text, both counted from 1.
using ExportSheet = std::map<std::pair<int, int>, std::string>;

void WriteExportWorkbook(const std::filesystem::path& file, const std::vector<ExportSheet>& sheets);

// One data row of a sheet: the columns given, from row `row`.
void PutRow(ExportSheet& sheet, int row, const std::vector<std::pair<int, std::string>>& cells);

}  // namespace tv::state_exports::test
