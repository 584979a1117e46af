// Writes the blank tables of the cash-desk set from their readable list: make_blanks LIST FOLDER.

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_blanks LIST FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_blanks: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::string> order;
  std::map<std::string, std::vector<tv::dbf::FieldDef>> tables;
  std::string line;
  int number = 0;
  // Each line reads "table field type width [decimals]". Lines that are empty or begin with '#'
  // are skipped, but `number` still counts them, so error messages point at the list's own line.
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string table;
    tv::dbf::FieldDef f;
    words >> table >> f.name >> f.type >> f.width;
    // Fails when any of the four required words is missing or the width does not read as a number.
    if (!words) {
      std::cerr << argv[1] << ":" << number << ": expected \"table field type width [decimals]\"\n";
      return 1;
    }
    // Decimals are optional; a missing value means 0.
    if (!(words >> f.decimals)) f.decimals = 0;
    // `order` records each table when its first line appears, so tables are created in list order.
    // A table's lines may be scattered, and its fields keep file order.
    if (!tables.contains(table)) order.push_back(table);
    tables[table].push_back(f);
  }
  const std::filesystem::path folder(argv[2]);
  std::filesystem::create_directories(folder);
  try {
    // Each table becomes FOLDER/table.dbf in code page 866. A throw stops the remaining tables,
    // and those already created stay.
    for (const std::string& table : order)
      tv::dbf::CreateTable(folder / (table + ".dbf"), tables[table], tv::dbf::CodePage::Cp866);
  } catch (const std::exception& e) {
    std::cerr << "make_blanks: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
