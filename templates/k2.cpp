// k2.xlsx: the account's chronology and statement. The program writes the owner (B1), the account
// number (J1), the address (B2), birth date, phone and residents (B3), and from row 5 down the
// statement's tables or the chronology's lines over columns B to K.

#include "form_style.h"
#include "templates.h"

namespace tv::templates {

void WriteK2(const std::string& file) {
  Form form(file);
  lxw_worksheet* sheet = form.sheet;
  // B-D meter kind or service name; E-F meter number; G reading or norm (a reading of the eleven digits its
  // column holds on one line); H-I dates; J-K the account number's place and room for the long lines.
  SetColumns(sheet, 1, 3, 11, form.style.text);
  SetColumns(sheet, 4, 5, 9, form.style.text);
  SetColumns(sheet, 6, 6, 12, form.style.text);
  SetColumns(sheet, 7, 10, 11, form.style.text);

  // The header block: owner and account on the first line, address, then the personal details; framed.
  lxw_format* owner = FormFormat(form.book, 12, true);
  format_set_top(owner, LXW_BORDER_THIN);
  format_set_left(owner, LXW_BORDER_THIN);
  lxw_format* account = FormFormat(form.book, 12, true);
  format_set_align(account, LXW_ALIGN_RIGHT);
  format_set_top(account, LXW_BORDER_THIN);
  format_set_right(account, LXW_BORDER_THIN);
  lxw_format* address = FormFormat(form.book, 10);
  format_set_left(address, LXW_BORDER_THIN);
  format_set_right(address, LXW_BORDER_THIN);
  lxw_format* details = FormFormat(form.book, 10);
  format_set_text_wrap(details);
  format_set_align(details, LXW_ALIGN_VERTICAL_TOP);
  format_set_border(details, LXW_BORDER_THIN);
  format_set_top(details, LXW_BORDER_NONE);

  worksheet_set_row(sheet, 0, 18, nullptr);
  worksheet_merge_range(sheet, 0, 1, 0, 8, "", owner);
  worksheet_merge_range(sheet, 0, 9, 0, 10, "", account);
  worksheet_merge_range(sheet, 1, 1, 1, 10, "", address);
  worksheet_merge_range(sheet, 2, 1, 2, 10, "", details);
  worksheet_set_footer(sheet, "&R&8Страница &P из &N");
  Close(form.book, file);
}

}  // namespace tv::templates
