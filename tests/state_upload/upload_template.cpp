/*
 * Builds a test workbook with libxlsxwriter one sheet at a time, labelling each header cell "Поле
 * row.column" (one-based); nothing reaches disk until the workbook is closed.
 */
#include "upload_template.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>

namespace tv::panels::test {

void WriteUploadTemplate(const std::filesystem::path& file, int sheets, int header_rows) {
  lxw_workbook* book = workbook_new(file.c_str());
  for (int s = 1; s <= sheets; ++s) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, ("Лист " + std::to_string(s)).c_str());
    for (int r = 0; r < header_rows; ++r)
      for (int c = 0; c < 40; ++c)
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                               ("Поле " + std::to_string(r + 1) + "." + std::to_string(c + 1)).c_str(), nullptr);
    if (s == 1) {
      // Rows are zero-based, so with header_rows 3 this writes D4, the first row under the
      // headers.
      worksheet_write_string(sheet, static_cast<lxw_row_t>(header_rows), 3, "старое", nullptr);
      // Row index 39 is A40 whatever header_rows is.
      worksheet_write_string(sheet, 39, 0, "ниже", nullptr);
    }
  }
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

}  // namespace tv::panels::test
