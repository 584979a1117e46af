// "kvit.xlsx": a sheet of four numbered receipt blanks, 15 rows each, on one A4 page: the notice and the
// receipt of one payment (rows 1 and 16 share a number), then those of the next (rows 31 and 46). The
// program writes the organisation into C1, C16, C31 and C46 and the numbers into G6, G21, G36 and G51.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteKvit(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // Sixty rows fit the page's printable height only at 12 points each.
  worksheet_set_default_row(sheet, 12, false);
  SetColumns(sheet, 1, 1, 14, form.style.text);
  SetColumns(sheet, 2, 7, 11, form.style.text);

  lxw_format* bold = FormFormat(form.book, 11, true);
  lxw_format* number = FormFormat(form.book, 12, true);
  lxw_format* cut = FormFormat(form.book, 8);
  const char* kinds[] = {"ИЗВЕЩЕНИЕ", "КВИТАНЦИЯ", "ИЗВЕЩЕНИЕ", "КВИТАНЦИЯ"};
  for (int blank = 0; blank < 4; ++blank) {
    const int top = blank * 15;  // 0-based row of the blank's first line
    worksheet_write_string(sheet, top, 1, kinds[blank], bold);
    worksheet_merge_range(sheet, top, 2, top, 7, "", bold);
    worksheet_write_string(sheet, top + 2, 1, "Плательщик", form.style.text);
    worksheet_write_string(sheet, top + 2, 2, "______________________________________________", form.style.text);
    worksheet_write_string(sheet, top + 3, 1, "Адрес", form.style.text);
    worksheet_write_string(sheet, top + 3, 2, "______________________________________________", form.style.text);
    worksheet_write_string(sheet, top + 5, 1, "Лицевой счет", form.style.text);
    worksheet_write_string(sheet, top + 5, 2, "______________", form.style.text);
    worksheet_write_string(sheet, top + 5, 4, "Квитанция №", form.style.text);
    worksheet_write_string(sheet, top + 5, 6, "", number);
    worksheet_write_string(sheet, top + 7, 1, "Вид платежа", form.style.text);
    worksheet_write_string(sheet, top + 7, 2, "______________________________________________", form.style.text);
    worksheet_write_string(sheet, top + 9, 1, "Сумма", form.style.text);
    worksheet_write_string(sheet, top + 9, 2, "__________ руб. ____ коп.", form.style.text);
    worksheet_write_string(sheet, top + 11, 1, "Принял", form.style.text);
    worksheet_write_string(sheet, top + 11, 2, "________________  «____»____________ 20__ г.", form.style.text);
    worksheet_write_string(sheet, top + 12, 1, "Плательщик", form.style.text);
    worksheet_write_string(sheet, top + 12, 2, "________________", form.style.text);
    worksheet_merge_range(sheet, top + 14, 1, top + 14, 7,
                          "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -", cut);
  }
  Close(form.book, file);
}

}  // namespace tv::templates
