#pragma once
// The cells of a saved workbook as an independent reader sees them: Debian's python3-openpyxl. Each cell
// that holds a value gives its kind ('n' number, 'd' date, 's' text) and its value as the reader prints it
// (numbers as Python prints floats and ints, dates yyyy-mm-dd).
//
//   const auto cells = test::XlsxCells(file);          // first sheet
//   EXPECT_EQ(cells.at("F7").kind, 'n');

#include <filesystem>
#include <map>
#include <string>

namespace tv::test {

struct XlsxCell {
  char kind;
  std::string value;
  std::string format;  // the cell's number format code
};

// By address ("F7"); sheet counts from 1.
std::map<std::string, XlsxCell> XlsxCells(const std::filesystem::path& workbook, int sheet = 1);

}  // namespace tv::test
