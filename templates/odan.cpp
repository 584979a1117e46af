// "odan.xlsx": the lists of data, payment and charge errors. Row 1 is the title, row 2 the captions that
// repeat on every printed page; the program writes its blocks from row 3 down over columns B to E (a
// block's title merged over B:E, then per account its number, the address and, for a check of a value,
// the value in E) and frames B2 to the last row.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteOdan(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // B account; C-D address; E the value found twice.
  SetColumns(sheet, 1, 1, 16, form.style.text);
  SetColumns(sheet, 2, 2, 44, form.style.text);
  SetColumns(sheet, 3, 3, 14, form.style.text);
  SetColumns(sheet, 4, 4, 26, form.style.text);

  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 0, 22, nullptr);
  worksheet_merge_range(sheet, 0, 1, 0, 4, "Ошибки в данных лицевых счетов", title);

  lxw_format* caption = FormFormat(form.book, 10, true);
  format_set_align(caption, LXW_ALIGN_CENTER);
  format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(caption, LXW_BORDER_THIN);
  worksheet_set_row(sheet, 1, 18, nullptr);
  worksheet_write_string(sheet, 1, 1, "Лицевой счет", caption);
  worksheet_merge_range(sheet, 1, 2, 1, 3, "Адрес", caption);
  worksheet_write_string(sheet, 1, 4, "Значение", caption);
  worksheet_repeat_rows(sheet, 1, 1);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
