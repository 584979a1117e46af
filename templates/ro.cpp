// "ro.xlsx": the payment register of a month. The program writes everything on the sheet: the title and
// the selection (rows 1 and 2), the kinds' names in row 3 with a column each from B on, the days from
// row 4 down, the totals and the signature; the template gives the page and the font.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteRo(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // Dates in A, the kinds' sums from B on; the program sets the widths.
  SetColumns(sheet, 0, 0, 10, form.style.text);
  SetColumns(sheet, 1, 40, 9, form.style.text);

  lxw_format* title = FormFormat(form.book, 12, true);
  worksheet_set_row(sheet, 0, 20, nullptr);
  worksheet_write_string(sheet, 0, 0, "", title);
  // The kinds' names wrap onto three lines.
  lxw_format* head = FormFormat(form.book, 10, true);
  format_set_text_wrap(head);
  worksheet_set_row(sheet, 2, 40, head);
  worksheet_repeat_rows(sheet, 2, 2);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
