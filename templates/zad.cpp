// "zad.xlsx": the controllers' tasks. The program writes the title (A1) and from row 3 down one block per
// account over columns A to I: the account and its address, what the card holds beside what the
// controller must find out, the meters with a blank for the new reading, the debt acknowledgement and the
// subscriber's signature.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteZad(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  SetColumns(sheet, 0, 8, 11, form.style.text);
  lxw_format* title = FormFormat(form.book, 14, true);
  worksheet_set_row(sheet, 0, 22, nullptr);
  worksheet_write_string(sheet, 0, 0, "", title);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
