// "srok.xlsx": the meters whose verification falls due next month. The program writes the supplier (B2),
// the title (B3) and from row 6 down one line per account over columns B to E; F to H are left for the
// controller's notes of the new verification.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteSrok(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  SetColumns(sheet, 1, 1, 40, form.style.wrapped);
  SetColumns(sheet, 2, 2, 14, form.style.wrapped);
  SetColumns(sheet, 3, 4, 11, form.style.text);
  SetColumns(sheet, 5, 7, 11, form.style.text);

  lxw_format* supplier = FormFormat(form.book, 10, true);
  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 2, 22, nullptr);
  worksheet_write_string(sheet, 1, 1, "", supplier);
  worksheet_write_string(sheet, 2, 1, "", title);

  WriteTableHead(form, 3, 1, {"Абонент, адрес", "Номер пломбы", "Срок поверки", "Показания", "Дата поверки",
                              "Новая пломба", "Подпись"});
  worksheet_repeat_rows(sheet, 3, 4);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
