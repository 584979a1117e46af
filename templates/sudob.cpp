// "sudob.xlsx": the amenities list by charge kind and norm. The program writes the title (B2), the
// selection (B3) and from row 4 down each kind's balances, its captions and one row per norm over
// columns B to J, then the signature row.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteSudob(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // B norm; C tariff; D norm's volume; E-G billed by norm; H-J billed by meters.
  SetColumns(sheet, 1, 1, 34, form.style.wrapped);
  SetColumns(sheet, 2, 3, 9, form.style.text);
  SetColumns(sheet, 4, 9, 9, form.style.wrapped);

  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 1, 22, nullptr);
  worksheet_write_string(sheet, 1, 1, "", title);
  worksheet_write_string(sheet, 2, 1, "", form.style.text);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
