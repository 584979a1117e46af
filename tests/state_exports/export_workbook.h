#pragma once
// Export workbooks as the state housing system issues them, written with libxlsxwriter: two title rows,
// then the data from row 3, each sheet given as its cells.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv::state_exports::test {

// A cell's text, or a number written as a number cell of the General format, as the system writes its
// numbers (a meter's number of twelve digits among them).
struct ExportCell {
  ExportCell() = default;
  ExportCell(std::string t) : text(std::move(t)) {}  // NOLINT: a text is a cell
  ExportCell(const char* t) : text(t) {}             // NOLINT
  static ExportCell Number(double n) {
    ExportCell c;
    c.number = n;
    return c;
  }
  std::string text;
  std::optional<double> number;
};

// (row, column) -> cell, both counted from 1.
using ExportSheet = std::map<std::pair<int, int>, ExportCell>;

void WriteExportWorkbook(const std::filesystem::path& file, const std::vector<ExportSheet>& sheets);

// One data row of a sheet: the columns given, from row `row`.
void PutRow(ExportSheet& sheet, int row, const std::vector<std::pair<int, std::string>>& cells);

}  // namespace tv::state_exports::test
