#include "form_style.h"

#include <stdexcept>

namespace tv::templates {
namespace {

constexpr const char* kFont = "Arial";

}  // namespace

lxw_format* FormFormat(lxw_workbook* book, double size, bool bold) {
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, kFont);
  format_set_font_size(f, size);
  if (bold) format_set_bold(f);
  return f;
}

FormStyle::FormStyle(lxw_workbook* book) {
  text = FormFormat(book, 10);
  format_set_align(text, LXW_ALIGN_LEFT);

  wrapped = FormFormat(book, 10);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_LEFT);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
}

Form::Form(const std::string& file)
    : book(workbook_new(file.c_str())), sheet(workbook_add_worksheet(book, "Лист1")), style(book) {
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_set_portrait(sheet);
  worksheet_set_margins(sheet, 0.5, 0.4, 0.6, 0.6);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_center_horizontally(sheet);
  SetColumns(sheet, 0, 0, 2, style.text);
}

void SetColumns(lxw_worksheet* sheet, int first, int last, double width, lxw_format* format) {
  worksheet_set_column(sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, format);
}

void Close(lxw_workbook* book, const std::string& file) {
  lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) throw std::runtime_error(file + ": " + lxw_strerror(error));
}

}  // namespace tv::templates
