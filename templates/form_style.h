#pragma once
// The look shared by the company's printed forms: one font, a title, framed header cells, body text,
// and an A4 page that prints the form's width on one sheet.

#include <xlsxwriter.h>

#include <string>

namespace tv::templates {

struct FormStyle {
  explicit FormStyle(lxw_workbook* book);
  lxw_format* text;      // body cells: Arial 10, left, bottom
  lxw_format* title;     // document title: bold 14, centred
  lxw_format* heading;   // bold 11, left
  lxw_format* frame;     // framed header cell: thin lines all round, centred, wrapped
  lxw_format* wrapped;   // body text that breaks into lines, top-left
};

// A4 portrait, narrow margins, the used width fitted on one page across.
void SetUpA4Page(lxw_worksheet* sheet);

// Gives the columns first..last (0-based) a width and the body format, so cells the program writes
// later in them take the form's font.
void SetColumns(lxw_worksheet* sheet, int first, int last, double width, lxw_format* format);

// Writes the workbook and throws std::runtime_error with the file name when it fails.
void Close(lxw_workbook* book, const std::string& file);

}  // namespace tv::templates
