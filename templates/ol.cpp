// "ol.xlsx": the legal entities' walk-around sheet, one line per meter. The program writes the supplier
// (B2), the title (B3) and from row 6 down the meters over columns D to F, with the holder (B), the
// balance (C), the date (H) and the signature (I) merged over each account's lines. Column G stays empty
// for the new reading.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteOl(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  SetColumns(sheet, 1, 1, 34, form.style.wrapped);
  SetColumns(sheet, 2, 2, 11, form.style.text);
  SetColumns(sheet, 3, 3, 14, form.style.wrapped);
  SetColumns(sheet, 4, 7, 11, form.style.text);
  SetColumns(sheet, 8, 8, 12, form.style.text);

  lxw_format* supplier = FormFormat(form.book, 10, true);
  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 2, 22, nullptr);
  worksheet_write_string(sheet, 1, 1, "", supplier);
  worksheet_write_string(sheet, 2, 1, "", title);

  WriteTableHead(form, 3, 1, {"Абонент", "Сальдо", "Номер пломбы", "Срок поверки", "Последние показания",
                              "Новые показания", "Дата", "Подпись"});
  worksheet_repeat_rows(sheet, 3, 4);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
