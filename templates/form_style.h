#pragma once
// The look shared by the company's printed forms: one font, body text, and an A4 page that prints the
// form's width on one sheet.

#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace tv::templates {

struct FormStyle {
  explicit FormStyle(lxw_workbook* book);
  lxw_format* text;     // body cells: Arial 10, left, bottom
  lxw_format* wrapped;  // body text that breaks into lines, top-left
};

// A format in the forms' font.
lxw_format* FormFormat(lxw_workbook* book, double size, bool bold = false);

// A new workbook of one sheet "Лист1" set up as an A4 form: portrait, narrow margins, the used width
// fitted on one page across; column A is a narrow margin.
struct Form {
  explicit Form(const std::string& file);
  lxw_workbook* book;
  lxw_worksheet* sheet;
  FormStyle style;
};

// A table head's caption: bold, wrapped, centred both ways, framed.
lxw_format* CaptionFormat(lxw_workbook* book);

// Gives the columns first..last (0-based) a width and the body format, so cells the program writes
// later in them take the form's font.
void SetColumns(lxw_worksheet* sheet, int first, int last, double width, lxw_format* format);

// A table's head: the captions (bold, wrapped, centred, framed) in `row` from column `first` on, and the
// columns' numbers in the row below; a document's rows start under it.
void WriteTableHead(Form& form, int row, int first, const std::vector<const char*>& captions);

// Writes the workbook and throws std::runtime_error with the file name when it fails.
void Close(lxw_workbook* book, const std::string& file);

}  // namespace tv::templates
