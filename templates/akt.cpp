// AKT.xlsx: the act of services rendered. The program writes the title (B2), the supplier (D4), the
// customer (D10) and the contract (D15), the months' charges under the head of row 17 over columns B to K,
// and the totals, the confirmation and the signatures below them.

#include "act_form.h"
#include "templates.h"

namespace tv::templates {

void WriteAkt(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  ChargeColumns(form);

  lxw_format* title = FormFormat(form.book, 13, true);
  worksheet_set_row(sheet, 1, 20, nullptr);
  worksheet_write_string(sheet, 1, 1, "", title);
  PartyBlock(form, 3, 7, 10, "Исполнитель:");
  PartyBlock(form, 9, 12, 10, "Заказчик:");
  PartyBlock(form, 14, 14, 10, "Основание:");
  ChargeHead(form, 16, "Наименование работ, услуг");
  Close(form.book, file);
}

}  // namespace tv::templates
