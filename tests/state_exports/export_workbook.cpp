/*
 * Writes ExportSheet maps to an xlsx file with libxlsxwriter. Sheets are named Лист1, Лист2 and so
 * on; each gets a title in row 1 and 25 field headers in row 2. After that, every given cell is
 * written at its 1-based position, as a number or as text.
 */
#include "export_workbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace tv::state_exports::test {

void WriteExportWorkbook(const std::filesystem::path& file, const std::vector<ExportSheet>& sheets) {
  lxw_workbook* book = workbook_new(file.string().c_str());
  if (!book) throw std::runtime_error("cannot create " + file.string());
  int number = 0;
  for (const ExportSheet& cells : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, ("Лист" + std::to_string(++number)).c_str());
    worksheet_write_string(sheet, 0, 0, "Выгрузка из ГИС ЖКХ", nullptr);
    for (int col = 0; col < 25; ++col)
      worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(col), ("Поле " + std::to_string(col + 1)).c_str(), nullptr);
    for (const auto& [at, cell] : cells) {
      // Sheet positions count from 1 and libxlsxwriter's from 0, so cell (3, 5) goes to row 2,
      // column 4, which is E3.
      const auto row = static_cast<lxw_row_t>(at.first - 1);
      const auto col = static_cast<lxw_col_t>(at.second - 1);
      if (cell.number)
        worksheet_write_number(sheet, row, col, *cell.number, nullptr);
      else
        worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
    }
  }
  // workbook_close is where the file is actually written, so a failure to write is only seen
  // through its result.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + file.string());
}

// Each text becomes an ExportCell through its implicit string constructor and replaces any cell
// already at that place.
void PutRow(ExportSheet& sheet, int row, const std::vector<std::pair<int, std::string>>& cells) {
  for (const auto& [col, text] : cells) sheet[{row, col}] = text;
}

}  // namespace tv::state_exports::test
