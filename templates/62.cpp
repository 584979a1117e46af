// "62.xlsx": the turnover balance sheet of account 62.01. The program writes the supplier (B2), the title
// (B3), the head of the amount columns from G on (a column per charge kind, their sum, the payments, the
// closing balance), and from row 7 down one or two rows per legal entity, then the two total rows and the
// frame.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

namespace {

// The last column (0-based) of the body's font: the opening balance, twenty charge kinds and three more.
constexpr int kLastAmountColumn = 5 + 20 + 3;

}  // namespace

void WriteLedger62(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // B-E the entity's name: 35 characters on one row, wide letters too; F the opening balance and the
  // amount columns after it, as many as the program heads.
  SetColumns(sheet, 1, 1, 24, form.style.text);
  SetColumns(sheet, 2, 4, 12, form.style.text);
  SetColumns(sheet, 5, kLastAmountColumn, 13, form.style.text);

  lxw_format* supplier = FormFormat(form.book, 10, true);
  lxw_format* title = FormFormat(form.book, 12, true);
  worksheet_set_row(sheet, 2, 20, nullptr);
  worksheet_write_string(sheet, 1, 1, "", supplier);
  worksheet_write_string(sheet, 2, 1, "", title);

  lxw_format* caption = CaptionFormat(form.book);
  worksheet_set_row(sheet, 4, 45, nullptr);
  worksheet_merge_range(sheet, 4, 1, 4, 4, "Контрагент", caption);
  worksheet_write_string(sheet, 4, 5, "Сальдо на начало месяца", caption);
  lxw_format* number = FormFormat(form.book, 8);
  format_set_align(number, LXW_ALIGN_CENTER);
  format_set_border(number, LXW_BORDER_THIN);
  worksheet_merge_range(sheet, 5, 1, 5, 4, "1", number);
  worksheet_write_number(sheet, 5, 5, 2, number);
  worksheet_repeat_rows(sheet, 4, 5);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
