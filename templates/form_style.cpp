/*
 * Sets up the workbook, sheet and formats that each form template starts from, and writes the file
 * at the end. A template constructs a Form, sets its columns with SetColumns, and writes captions
 * with formats from FormFormat or CaptionFormat or through WriteTableHead. It then calls Close,
 * which writes the workbook to disk. Formats belong to the workbook that made them, so every
 * helper takes the book.
 */
#include "form_style.h"

#include <stdexcept>

namespace tv::templates {
namespace {

constexpr const char* kFont = "Arial";

}  // namespace

lxw_format* FormFormat(lxw_workbook* book, double size, bool bold) {
  // Every call adds a new format to the workbook, even for a size and weight already made.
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
  // One page across and 0 for the height, so the page count down is left free.
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_center_horizontally(sheet);
  // Column A is the narrow left margin, width 2.
  SetColumns(sheet, 0, 0, 2, style.text);
}

void SetColumns(lxw_worksheet* sheet, int first, int last, double width, lxw_format* format) {
  worksheet_set_column(sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, format);
}

lxw_format* CaptionFormat(lxw_workbook* book) {
  lxw_format* caption = FormFormat(book, 10, true);
  format_set_text_wrap(caption);
  format_set_align(caption, LXW_ALIGN_CENTER);
  format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(caption, LXW_BORDER_THIN);
  return caption;
}

void WriteTableHead(Form& form, int row, int first, const std::vector<const char*>& captions) {
  lxw_format* caption = CaptionFormat(form.book);
  lxw_format* number = FormFormat(form.book, 8);
  format_set_align(number, LXW_ALIGN_CENTER);
  format_set_border(number, LXW_BORDER_THIN);
  worksheet_set_row(form.sheet, static_cast<lxw_row_t>(row), 32, nullptr);
  // Traced: captions {"a", "b", "c"} with row 5 and first 1 put the captions in B6:D6 and the
  // numbers 1, 2, 3 in B7:D7.
  for (size_t i = 0; i < captions.size(); ++i) {
    const auto col = static_cast<lxw_col_t>(first + static_cast<int>(i));
    worksheet_write_string(form.sheet, static_cast<lxw_row_t>(row), col, captions[i], caption);
    worksheet_write_number(form.sheet, static_cast<lxw_row_t>(row + 1), col, static_cast<double>(i + 1), number);
  }
}

void Close(lxw_workbook* book, const std::string& file) {
  lxw_error error = workbook_close(book);
  // The message is the file name followed by lxw_strerror's text for the returned code.
  if (error != LXW_NO_ERROR) throw std::runtime_error(file + ": " + lxw_strerror(error));
}

}  // namespace tv::templates
