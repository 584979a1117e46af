// "sdol.xlsx": the list of debtors above a threshold, one template for individuals and legal entities.
// The program writes the supplier (B2), the title (B3), the balance column's caption (E5) and from row 7
// down one row per debtor over columns B to G, then frames the rows and writes the total under them.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteSdol(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // B holder and address; C last payment; D phone and birth date; E balance; F account mark; G the
  // collector's remarks, left empty for the pen.
  SetColumns(sheet, 1, 1, 42, form.style.wrapped);
  SetColumns(sheet, 2, 3, 15, form.style.wrapped);
  SetColumns(sheet, 4, 4, 12, form.style.wrapped);
  SetColumns(sheet, 5, 5, 9, form.style.wrapped);
  SetColumns(sheet, 6, 6, 16, form.style.wrapped);

  lxw_format* supplier = FormFormat(form.book, 10, true);
  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 2, 22, nullptr);
  worksheet_write_string(sheet, 1, 1, "", supplier);
  worksheet_write_string(sheet, 2, 1, "", title);

  // The balance column's caption holds the month's date: the program writes it.
  WriteTableHead(form, 4, 1, {"Абонент, адрес", "Последняя оплата", "Телефон, дата рождения", "", "Отметка", "Примечание"});
  worksheet_repeat_rows(sheet, 4, 5);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
