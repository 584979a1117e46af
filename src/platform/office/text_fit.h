#pragma once
// Room for a text that comes from the database in a wrapped cell of a printed form: the lines it takes
// when broken between words, and the row heights that hold them. Merged cells never size their rows by
// themselves, so a form's block of a name, an address or a bank gets its height from here.
//
//   sheet.Cells(14, 12) = name + " " + address;
//   office::FitBlock(sheet, sheet.Range(14, 12, 14, 16), 10);

#include <string>
#include <string_view>

#include "platform/office/worksheet.h"

namespace tv::office {

// The lines `text` takes in a cell `width` points wide in the forms' font of `font` points, broken
// between words as the printer breaks them (a word longer than a line takes lines of its own). Letter
// widths are counted on the generous side, so that the estimate never falls short of the printed lines.
int WrappedLines(std::string_view text, double width, double font);

// `text` with a line feed where each of those lines ends, in place of the blanks there; the blanks inside
// a line stay as they are. A cell that holds it prints these lines as they are, so that the lines of cells
// side by side stay level.
std::string BrokenBetweenWords(std::string_view text, double width, double font);

// The width in points of the widest word of `text` in that font (a column heading broken between words
// needs its column at least this wide). Bold letters take a tenth more.
double WidestWord(std::string_view text, double font, bool bold = false);

// The column width in characters of the standard font that gives `points` of room inside the cell.
double ColumnCharsFor(double points);

// The height in points of `lines` lines of that font in a cell.
double LinesHeight(int lines, double font);

// Makes `block` (one cell or a merged range; its text in its top-left cell) wrap from its top, and when its rows are
// too short for the text, gives it the height the text needs at the top of its first row (a block of
// several rows becomes one merged row, its other rows thin, so that a page never breaks through it).
void FitBlock(Worksheet& sheet, Range block, double font);

// FitBlock for a block whose text comes from the database. The printer wraps a text between words, but
// also at a hyphen ("Верхне-/Александровское") and inside a word longer than the line: a text that wraps
// and holds such a word is written again broken between words (BrokenBetweenWords). Any other text, and
// a number, stays as it is.
void FitWrappedText(Worksheet& sheet, Range block, double font);

}  // namespace tv::office
