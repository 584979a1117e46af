// "с17.xlsx" (the first letter is the Cyrillic "с"): the debt certificate. The program writes the date
// (B4), the supplier and the account number (G4), the certificate's text (B9) and the signature line
// (B17); the template carries the title and the places for them.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteS17(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  SetColumns(sheet, 1, 10, 9, form.style.text);

  // The supplier's block in the top right: two lines, framed like a letterhead.
  lxw_format* letterhead = FormFormat(form.book, 10, true);
  format_set_text_wrap(letterhead);
  format_set_align(letterhead, LXW_ALIGN_CENTER);
  format_set_align(letterhead, LXW_ALIGN_VERTICAL_TOP);
  format_set_border(letterhead, LXW_BORDER_THIN);
  worksheet_set_row(sheet, 3, 18, nullptr);
  worksheet_set_row(sheet, 4, 18, nullptr);
  worksheet_merge_range(sheet, 3, 6, 4, 10, "", letterhead);

  lxw_format* title = FormFormat(form.book, 14, true);
  format_set_align(title, LXW_ALIGN_CENTER);
  format_set_bottom(title, LXW_BORDER_THIN);
  worksheet_set_row(sheet, 6, 24, nullptr);
  worksheet_merge_range(sheet, 6, 1, 6, 10, "СПРАВКА", title);

  // The certificate's text: one merged block over rows 9 to 15, wrapped, read from the top.
  worksheet_merge_range(sheet, 8, 1, 14, 10, "", form.style.wrapped);
  worksheet_merge_range(sheet, 16, 1, 16, 10, "", form.style.text);
  worksheet_write_string(sheet, 18, 1, "М.П.", form.style.text);
  Close(form.book, file);
}

}  // namespace tv::templates
