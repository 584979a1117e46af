// "ok.xlsx": the individuals' walk-around sheet a controller carries. The program writes the title (A1),
// the selection (A3) and from row 6 down one row per account over columns A to J, the count under them;
// the captions of rows 4 and 5 repeat on every printed page. Columns H and J stay empty for the pen.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteOk(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // A account; B holder, residents, services; C address and phone; D-F balances and charges; G the
  // last readings; H new readings; I last payment; J signature.
  SetColumns(sheet, 0, 0, 9, form.style.wrapped);
  SetColumns(sheet, 1, 1, 30, form.style.wrapped);
  SetColumns(sheet, 2, 2, 24, form.style.wrapped);
  SetColumns(sheet, 3, 5, 10, form.style.wrapped);
  SetColumns(sheet, 6, 6, 13, form.style.wrapped);
  SetColumns(sheet, 7, 7, 13, form.style.wrapped);
  SetColumns(sheet, 8, 8, 11, form.style.wrapped);
  SetColumns(sheet, 9, 9, 11, form.style.wrapped);

  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 0, 22, nullptr);
  worksheet_write_string(sheet, 0, 0, "", title);
  worksheet_write_string(sheet, 2, 0, "", form.style.text);

  WriteTableHead(form, 3, 0, {"Лицевой счет", "Абонент, проживающие, услуги", "Адрес, телефон", "Сальдо на начало",
                              "Начислено", "К оплате", "Показания, дата", "Новые показания", "Последняя оплата",
                              "Подпись"});
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
