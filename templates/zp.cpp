// "zp.xlsx": the controllers' salary sheet, landscape. The program writes the month (A3) and the caption
// of the percentage column (L5), then from row 6 down one row per controller over columns A to Q, some
// of them formulas over the row's own cells, the total row with its sum, the signature line and the
// footnote with the rules.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteZp(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  worksheet_set_landscape(sheet);
  // A the controller; B to K the counts and sums; L to P the parts of the pay; Q its total.
  SetColumns(sheet, 0, 0, 28, form.style.wrapped);
  SetColumns(sheet, 1, 5, 9, form.style.text);
  SetColumns(sheet, 6, 10, 11, form.style.text);
  SetColumns(sheet, 11, 16, 11, form.style.text);

  lxw_format* title = FormFormat(form.book, 14, true);
  lxw_format* month = FormFormat(form.book, 12, true);
  worksheet_write_string(sheet, 0, 0, "Расчет доплаты контролерам", title);
  worksheet_write_string(sheet, 2, 0, "", month);

  lxw_format* caption = FormFormat(form.book, 9, true);
  format_set_text_wrap(caption);
  format_set_align(caption, LXW_ALIGN_CENTER);
  format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(caption, LXW_BORDER_THIN);
  const char* const captions[] = {"Контролер",
                                  "Лицевых счетов",
                                  "С приборами учета",
                                  "Без приборов учета",
                                  "Без начислений",
                                  "% обхода по показаниям",
                                  "Собрано всего",
                                  "Собрано контролером",
                                  "Квитанций контролера",
                                  "Поступило через кассы и банки",
                                  "Платежей через кассы и банки",
                                  "",  // the percentage of the collection, written by the program
                                  "Доплата за обход по сбору",
                                  "Доплата за обход по показаниям",
                                  "Оклад при сборе свыше 100000",
                                  "Выявление несанкционированных подключений",
                                  "Итого"};
  worksheet_set_row(sheet, 4, 64, nullptr);
  for (lxw_col_t col = 0; col < sizeof captions / sizeof *captions; ++col)
    worksheet_write_string(sheet, 4, col, captions[col], caption);
  worksheet_repeat_rows(sheet, 4, 4);
  Close(form.book, file);
}

}  // namespace tv::templates
