// A0.xlsx: the act of meter readings. The program writes the title (B2), the supplier (D4) and the
// customer (D10), the months' meters under the head of row 17 over columns B to I, and the signatures.

#include "act_form.h"
#include "templates.h"

namespace tv::templates {

void WriteA0(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // B item number; C-D meter kind; E verified until; F-G readings; H consumption; I date of the reading.
  SetColumns(sheet, 1, 1, 5, form.style.text);
  SetColumns(sheet, 2, 3, 12, form.style.text);
  SetColumns(sheet, 4, 4, 12, form.style.text);
  SetColumns(sheet, 5, 7, 12, form.style.text);
  SetColumns(sheet, 8, 8, 12, form.style.text);

  lxw_format* title = FormFormat(form.book, 13, true);
  worksheet_set_row(sheet, 1, 20, nullptr);
  worksheet_write_string(sheet, 1, 1, "", title);
  PartyBlock(form, 3, 7, 8, "Исполнитель:");
  PartyBlock(form, 9, 12, 8, "Заказчик:");
  OneRowHead(form, 16, 28,
             {{1, 1, "№"}, {2, 3, "Прибор учета"}, {4, 4, "Поверка до"}, {5, 5, "Пред. показания"},
              {6, 6, "Тек. показания"}, {7, 7, "Расход"}, {8, 8, "Дата показаний"}});
  Close(form.book, file);
}

}  // namespace tv::templates
