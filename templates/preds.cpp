// "preds.xlsx": the pre-court claim of one account on one A4 page, columns B to H: the notice on top and,
// below the cutting line, the slip the account holder signs. The program writes the organisation (C2),
// the account (B7, B39), the holder (B12, B41), the address (B13, E44), the services (B19), the sum with
// its date (B23, B45), the organisation's address (B30) and the birth date (E43).

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WritePreds(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // The claim's 48 rows fit one page: 13 points a row, a few taller for the titles and the wrapped texts.
  worksheet_set_default_row(sheet, 13, false);
  for (int title : {3, 4, 35}) worksheet_set_row(sheet, title, 18, nullptr);
  SetColumns(sheet, 1, 7, 12, form.style.text);

  lxw_format* title = FormFormat(form.book, 14, true);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* bold = FormFormat(form.book, 11, true);
  lxw_format* wrapped = FormFormat(form.book, 10);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_LEFT);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);

  // Rows are 0-based here: row r of the program is r - 1.
  worksheet_merge_range(sheet, 1, 2, 1, 7, "", bold);
  worksheet_merge_range(sheet, 3, 1, 3, 7, "ПРЕДСУДЕБНОЕ ПРЕДУПРЕЖДЕНИЕ", title);
  worksheet_merge_range(sheet, 4, 1, 4, 7, "о погашении задолженности", title);
  worksheet_merge_range(sheet, 6, 1, 6, 7, "", bold);
  worksheet_merge_range(sheet, 11, 1, 11, 7, "", bold);
  worksheet_merge_range(sheet, 12, 1, 12, 7, "", form.style.text);
  worksheet_merge_range(sheet, 15, 1, 16, 7,
                        "  По данным лицевого счета у Вас имеется задолженность за коммунальные услуги. Просим "
                        "погасить задолженность в течение 10 дней со дня получения настоящего предупреждения. "
                        "Задолженность образовалась за услуги:",
                        wrapped);
  worksheet_set_row(sheet, 15, 24, nullptr);
  worksheet_set_row(sheet, 16, 24, nullptr);
  worksheet_merge_range(sheet, 18, 1, 18, 7, "", wrapped);
  worksheet_set_row(sheet, 18, 24, nullptr);
  worksheet_merge_range(sheet, 20, 1, 20, 7,
                        "  В случае неоплаты задолженность будет взыскана в судебном порядке.", wrapped);
  worksheet_merge_range(sheet, 22, 1, 22, 7, "", wrapped);
  worksheet_set_row(sheet, 22, 36, nullptr);
  worksheet_write_string(sheet, 23, 1, "  - государственная пошлина;", form.style.text);
  worksheet_write_string(sheet, 24, 1, "  - расходы на получение выписки из реестра недвижимости;", form.style.text);
  worksheet_write_string(sheet, 25, 1, "  - расходы на исполнительное производство.", form.style.text);
  worksheet_write_string(sheet, 27, 1, "Оплатить задолженность можно в кассе по адресу:", form.style.text);
  worksheet_merge_range(sheet, 29, 1, 29, 7, "", wrapped);
  worksheet_set_row(sheet, 29, 24, nullptr);
  worksheet_merge_range(sheet, 33, 1, 33, 7,
                        "- - - - - - - - - - - - - - - - линия отреза - - - - - - - - - - - - - - - -",
                        form.style.text);
  worksheet_merge_range(sheet, 35, 1, 35, 7, "УВЕДОМЛЕНИЕ О ВРУЧЕНИИ", title);
  worksheet_merge_range(sheet, 38, 1, 38, 7, "", bold);
  worksheet_merge_range(sheet, 40, 1, 40, 7, "", bold);
  worksheet_write_string(sheet, 42, 1, "Дата рождения:", form.style.text);
  worksheet_merge_range(sheet, 42, 4, 42, 7, "", form.style.text);
  lxw_format* label_top = FormFormat(form.book, 10);  // level with the first line of its wrapped value
  format_set_align(label_top, LXW_ALIGN_VERTICAL_TOP);
  worksheet_write_string(sheet, 43, 1, "Адрес:", label_top);
  worksheet_merge_range(sheet, 43, 4, 43, 7, "", wrapped);
  worksheet_set_row(sheet, 43, 24, nullptr);
  worksheet_merge_range(sheet, 44, 1, 44, 7, "", wrapped);
  worksheet_set_row(sheet, 44, 36, nullptr);
  worksheet_write_string(sheet, 47, 1, "Подпись ________________     Дата «____»____________ 20__ г.", form.style.text);
  Close(form.book, file);
}

}  // namespace tv::templates
