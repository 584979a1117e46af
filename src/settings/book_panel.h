#pragma once
// The grid panel (imsprav with StringGrid10) and the entry panel (Image327) that the reference books and
// the users list share: filling the grid, sizing and centring the panel by its number of rows, selecting
// a row, and laying the entry panel out for a book.

#include <string>
#include <vector>

#include "program/program.h"
#include "settings/books.h"

namespace tv::settings {

// Rows of StringGrid10 at least; a longer book gets a row for each of its rows.
inline constexpr int kGridRows = 1000;
// Column 6 of every data row holds the row's id, from which the row is found.
inline constexpr int kIdColumn = 6;
// The name row's label as the books show it (the users list shows its own while it is open).
inline constexpr const char* kNameLabel = "         Наименование";
// The grid panel is never lower than this after a book or the list opens.
inline constexpr double kMinPanelHeight = 150;

// The rows of a book's in-memory table in its order, every row whatever a pick list's filter hides, each
// as the grid shows it (columns 0 to 7).
std::vector<std::vector<std::string>> BookGridRows(program::Program& p, const Book& book);

// Empties every cell, writes the headings into row 0 and the rows from row 1 on; sets the column widths
// and switches the scroll bars off. Returns the number of rows written.
int FillGrid(program::TForm1& f, const std::vector<const char*>& headings, const std::vector<double>& widths,
             const std::vector<std::vector<std::string>>& rows);
int FillBookGrid(program::Program& p, const Book& book);

// Sizes the panel for n rows and centres it on the form: a panel that would not fit takes the form's
// height less 100 (the grid less 160); otherwise the panel is 20 a row + 90 + extra and the grid 20 a
// row + 30 + extra (the users list takes 10 more than the books).
void LayOutGridPanel(program::TForm1& f, int rows, double extra = 0);
// The book or users panel, wide and centred, takes the settings menu's place: the menu, with its tiles and
// the list of books, goes while the panel is up, rather than show its frames half covered beside it, and
// comes back as it was when the panel closes.
void ShowGridPanel(program::TForm1& f);
void HideGridPanel(program::TForm1& f);
// The minimum height of a panel just opened.
void RaiseToMinimum(program::TForm1& f);

// Scrolls the grid to its top and selects row, scrolling it into view, so that the grid shows its top when
// row is near it.
void SelectGridRow(program::TForm1& f, int row);
// The row of the grid whose id column holds id, or 0 when none does.
int GridRowOfId(program::TForm1& f, const std::string& id);

// The entry panel with the caption, the book's row labels and its height; the fields are left as they
// are. Rows below the height are hidden.
void LayOutEntryPanel(program::TForm1& f, const std::string& caption, int height);
void LayOutBookEntry(program::TForm1& f, const Book& book);

// The field of an entry row: Edit107 for row 3 ... Edit111 for row 7 (nullptr for the check box's row 8).
tv::form::Edit* EntryField(program::TForm1& f, int row);
// The entry panel's id, name and the book's entry fields filled from the grid's row.
void FillEntryFromGrid(program::TForm1& f, const Book& book, int row);

}  // namespace tv::settings
