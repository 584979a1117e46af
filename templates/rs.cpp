// "rs.xlsx": the register of one payment kind over a date range. The program writes the title (A1) and
// from row 4 down one row per payment over columns A to F, then the count and sums and the signature.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteRs(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // A date; B account; C holder; D address; E amount; F operator.
  SetColumns(sheet, 0, 1, 11, form.style.text);
  SetColumns(sheet, 2, 2, 32, form.style.wrapped);
  SetColumns(sheet, 3, 3, 44, form.style.wrapped);
  SetColumns(sheet, 4, 4, 12, form.style.text);
  SetColumns(sheet, 5, 5, 16, form.style.text);

  lxw_format* title = FormFormat(form.book, 12, true);
  worksheet_set_row(sheet, 0, 20, nullptr);
  worksheet_write_string(sheet, 0, 0, "", title);

  WriteTableHead(form, 1, 0, {"Дата", "Лицевой счет", "Абонент", "Адрес", "Сумма", "Оператор"});
  worksheet_repeat_rows(sheet, 1, 2);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
