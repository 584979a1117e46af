// k1.xlsx: the account's detail month by month. The program writes the period (B2), the owner and the
// address (B4, B5), the account number and the residents (J4, J5), and from row 8 down two rows a month
// over columns B to L: the month's title, then one row of opening balance, readings, tariffs, charge kinds,
// quantities, charges, payment dates, kinds and amounts and the closing balance; then the totals.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteK1(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // B opening balance; C-D readings; E tariff; F charge kind; G-H quantity and charge; I-K payment date,
  // kind and amount; L closing balance.
  SetColumns(sheet, 1, 1, 11, form.style.wrapped);
  SetColumns(sheet, 2, 4, 9, form.style.wrapped);
  // A month's row is as many lines tall as its longest list: the charge kinds (F) and the payment kinds
  // (J) are wide enough for the longest name of their books on one line ("Списание безнадежного долга").
  SetColumns(sheet, 5, 5, 27, form.style.wrapped);
  SetColumns(sheet, 6, 7, 10, form.style.wrapped);
  SetColumns(sheet, 8, 8, 10, form.style.wrapped);
  SetColumns(sheet, 9, 9, 28, form.style.wrapped);
  SetColumns(sheet, 10, 11, 11, form.style.wrapped);

  lxw_format* title = FormFormat(form.book, 14, true);
  format_set_align(title, LXW_ALIGN_CENTER);
  worksheet_set_row(sheet, 0, 22, nullptr);
  worksheet_merge_range(sheet, 0, 1, 0, 11, "ДЕТАЛИЗАЦИЯ", title);
  lxw_format* period = FormFormat(form.book, 10);
  format_set_align(period, LXW_ALIGN_CENTER);
  worksheet_merge_range(sheet, 1, 1, 1, 11, "", period);
  lxw_format* owner = FormFormat(form.book, 11, true);
  worksheet_merge_range(sheet, 3, 1, 3, 8, "", owner);
  worksheet_merge_range(sheet, 4, 1, 4, 8, "", form.style.text);
  worksheet_merge_range(sheet, 3, 9, 3, 11, "", owner);
  worksheet_merge_range(sheet, 4, 9, 4, 11, "", form.style.text);

  WriteTableHead(form, 5, 1,
                 {"Сальдо на начало", "Пред. показания", "Тек. показания", "Тариф", "Услуга", "Кол-во", "Начислено",
                  "Дата оплаты", "Вид оплаты", "Оплачено", "Сальдо на конец"});
  worksheet_repeat_rows(sheet, 5, 6);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
