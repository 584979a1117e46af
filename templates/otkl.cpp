// "otkl.xlsx": the list of accounts to be disconnected. The program writes the title (A1) and from row 5
// down, per account, a row of data over columns A to H and a merged row with the legal grounds; the
// captions of rows 3 and 4 repeat on every printed page.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteOtkl(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // A account; B holder; C address; D-E the meter's last reading; F-G last payment; H balance.
  SetColumns(sheet, 0, 0, 11, form.style.text);
  SetColumns(sheet, 1, 1, 30, form.style.wrapped);
  SetColumns(sheet, 2, 2, 36, form.style.wrapped);
  SetColumns(sheet, 3, 7, 12, form.style.text);

  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 0, 22, nullptr);
  worksheet_write_string(sheet, 0, 0, "", title);

  WriteTableHead(form, 2, 0, {"Лицевой счет", "Абонент", "Адрес", "Дата показаний", "Показания", "Дата оплаты",
                              "Сумма оплаты", "Задолженность"});
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
