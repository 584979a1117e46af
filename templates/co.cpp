// co.xlsx: the bill for payment. The program writes the supplier's bank (B2), its identification code
// (I2) and correspondent account (I3), taxpayer number, registration code and settlement account (C5, F5:G5,
// I5), its name (B6), the title (B10), the supplier (D12), the customer (D18) and the contract (D23), the
// months' charges under the head of row 25 over columns B to K, and the totals and signatures below them.

#include "act_form.h"
#include "templates.h"

namespace tv::templates {

void WriteCo(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  ChargeColumns(form);

  // The payment order's bank block, framed: bank and its codes, then the payee's numbers and name.
  lxw_format* box = FormFormat(form.book, 9);
  format_set_border(box, LXW_BORDER_THIN);
  format_set_text_wrap(box);
  format_set_align(box, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* label = FormFormat(form.book, 8);
  format_set_border(label, LXW_BORDER_THIN);
  format_set_align(label, LXW_ALIGN_VERTICAL_TOP);
  // Each caption's box is as tall as the box of the value beside it.
  worksheet_merge_range(sheet, 1, 1, 1, 6, "", box);
  worksheet_merge_range(sheet, 2, 1, 3, 6, "Банк получателя", label);
  worksheet_write_string(sheet, 1, 7, "БИК", label);
  worksheet_merge_range(sheet, 2, 7, 3, 7, "Сч. №", label);
  worksheet_merge_range(sheet, 1, 8, 1, 10, "", box);
  worksheet_merge_range(sheet, 2, 8, 3, 10, "", box);
  worksheet_write_string(sheet, 4, 1, "ИНН", label);
  worksheet_write_string(sheet, 4, 2, "", box);
  worksheet_merge_range(sheet, 4, 3, 4, 4, "КПП", label);
  // The registration code's nine digits on one line: its box spans F and G.
  worksheet_merge_range(sheet, 4, 5, 4, 6, "", box);
  worksheet_merge_range(sheet, 4, 7, 6, 7, "Сч. №", label);
  worksheet_merge_range(sheet, 4, 8, 6, 10, "", box);
  worksheet_merge_range(sheet, 5, 1, 5, 6, "", box);
  worksheet_merge_range(sheet, 6, 1, 6, 6, "Получатель", label);

  lxw_format* title = FormFormat(form.book, 13, true);
  worksheet_set_row(sheet, 9, 20, nullptr);
  worksheet_write_string(sheet, 9, 1, "", title);
  PartyBlock(form, 11, 15, 10, "Поставщик:");
  PartyBlock(form, 17, 20, 10, "Покупатель:");
  PartyBlock(form, 22, 22, 10, "Основание:");
  ChargeHead(form, 24, "Товары (работы, услуги)");
  Close(form.book, file);
}

}  // namespace tv::templates
