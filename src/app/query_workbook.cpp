/*
 * Writes a result set to an xlsx workbook with libxlsxwriter. Column names go on row 0 and each
 * data row one below. Numbers are written as numbers, ten-character short dates as real dates in
 * the dd.mm.yyyy format, other text as strings. NULLs and blank texts leave the cell empty.
 */
#include "app/query_workbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::app {

void WriteQueryWorkbook(const std::filesystem::path& file, const ResultSet& rows) {
  lxw_workbook* book = workbook_new(file.c_str());
  // workbook_new returns null when it cannot create the workbook.
  if (book == nullptr) throw std::runtime_error("could not write " + file.string());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd.mm.yyyy");
  for (size_t c = 0; c < rows.columns.size(); ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), rows.columns[c].name.c_str(), nullptr);
  for (size_t r = 0; r < rows.rows.size(); ++r)
    for (size_t c = 0; c < rows.rows[r].size(); ++c) {
      const Value& v = rows.rows[r][c];
      const auto row = static_cast<lxw_row_t>(r + 1);
      const auto col = static_cast<lxw_col_t>(c);
      if (v.IsNull()) continue;
      // The database pads fixed-width texts (literals joined by UNION) with blanks.
      const std::string text(v.IsText() ? text::TrimRight(v.Text()) : std::string_view());
      if (v.IsNumber()) {
        // A number without a numeric value is written as 0.
        worksheet_write_number(sheet, row, col, v.AsNumber().value_or(0), nullptr);
      } else if (const auto day = os::ParseShortDate(text); day && text.size() == 10) {
        lxw_datetime when{static_cast<int>(day->year()), static_cast<int>(unsigned(day->month())),
                          static_cast<int>(unsigned(day->day())), 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &when, date);
      } else if (!text.empty()) {
        worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
    }
  // workbook_close writes the file and frees the workbook, so write errors come to light only
  // here.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("could not write " + file.string());
}

}  // namespace tv::app
