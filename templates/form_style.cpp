#include "form_style.h"

#include <stdexcept>

namespace tv::templates {
namespace {

constexpr const char* kFont = "Arial";

lxw_format* NewFormat(lxw_workbook* book, double size) {
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, kFont);
  format_set_font_size(f, size);
  return f;
}

}  // namespace

FormStyle::FormStyle(lxw_workbook* book) {
  text = NewFormat(book, 10);
  format_set_align(text, LXW_ALIGN_LEFT);

  title = NewFormat(book, 14);
  format_set_bold(title);
  format_set_align(title, LXW_ALIGN_CENTER);
  format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);

  heading = NewFormat(book, 11);
  format_set_bold(heading);
  format_set_align(heading, LXW_ALIGN_LEFT);

  frame = NewFormat(book, 10);
  format_set_border(frame, LXW_BORDER_THIN);
  format_set_align(frame, LXW_ALIGN_CENTER);
  format_set_align(frame, LXW_ALIGN_VERTICAL_CENTER);
  format_set_text_wrap(frame);

  wrapped = NewFormat(book, 10);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_LEFT);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
}

void SetUpA4Page(lxw_worksheet* sheet) {
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_set_portrait(sheet);
  worksheet_set_margins(sheet, 0.5, 0.4, 0.6, 0.6);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_center_horizontally(sheet);
}

void SetColumns(lxw_worksheet* sheet, int first, int last, double width, lxw_format* format) {
  worksheet_set_column(sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, format);
}

void Close(lxw_workbook* book, const std::string& file) {
  lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) throw std::runtime_error(file + ": " + lxw_strerror(error));
}

}  // namespace tv::templates
