// The settings menu's "Справочники": the list of the ten books, a book's grid with its two buttons
// "ДОБАВИТЬ" and "УДАЛИТЬ", and opening a row in the entry panel, whose fields save it (settings/).
//
// Codes of `focus`: "51" the menu item; "511" ... "519", "510" the list with book 1 ... 9, 0 highlighted;
// the list code + "0" the book's grid; + "01" and + "02" its buttons. The entry panel being open is told by
// Image327 being visible; the code stays what it was.

#include <algorithm>
#include <memory>
#include <string>

#include "dispatch/families.h"
#include "dispatch/screen_menus.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"
#include "settings/book_panel.h"
#include "settings/book_rows.h"
#include "settings/books.h"
#include "settings/free_id.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

using settings::Book;

std::vector<MenuItem> BookList(program::TForm1& f) {
  tv::form::Image* highlights[] = {&f.Image308, &f.Image310, &f.Image312, &f.Image314, &f.Image316,
                                   &f.Image318, &f.Image320, &f.Image322, &f.Image324, &f.Image326};
  std::vector<MenuItem> items;
  size_t i = 0;
  for (const Book& b : settings::Books()) items.push_back({std::string(menu::kReferenceBooks) + b.digit, highlights[i++]});
  return items;
}

// A book's grid (length 4) or one of its buttons (length 5, the last character "1" or "2").
bool InBook(program::Program& p, size_t length) {
  const std::string focus = p.g.focus;
  return focus.starts_with(menu::kReferenceBooks) && focus.size() == length;
}

bool OnButton(program::Program& p, char button) {
  const std::string focus = p.g.focus;
  return InBook(p, 5) && focus[4] == button;
}

const Book& OpenBook(program::Program& p) { return *settings::BookOfFocus(p.g.focus); }

void ShowBook(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  settings::ShowGridPanel(f);
  p.g.focus = p.g.focus.Get() + "0";
  f.Label244.SetText(book.caption);
  const int rows = settings::FillBookGrid(p, book);
  settings::LayOutGridPanel(f, rows);
  settings::SelectGridRow(f, 1);
  settings::RaiseToMinimum(f);
  p.g.spravi = rows + 1;
}

void FocusName(program::TForm1& f) {
  f.Edit109.SetPassword(false);
  f.Edit105.SetFocus();
  f.Edit105.SelectAll();
}

// The selected row into the entry panel.
void OpenRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  const tv::form::StringGrid& g = f.StringGrid10;
  const int r = g.Row();
  f.Image327.Show();
  settings::LayOutBookEntry(f, book);
  settings::FillEntryFromGrid(f, book, r);
  FocusName(f);
}

// An empty entry panel with the smallest id the book does not have; the row comes into being when a
// field saves it.
void NewRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  f.Image327.Show();
  std::vector<std::string> ids;
  for (const auto& row : settings::BookGridRows(p, book)) ids.push_back(row[settings::kIdColumn]);
  f.Edit104.SetText(std::to_string(settings::SmallestFreeId(ids)));
  settings::LayOutBookEntry(f, book);
  for (tv::form::Edit* field : {&f.Edit107, &f.Edit108, &f.Edit109, &f.Edit110, &f.Edit111, &f.Edit105})
    field->Clear();
  FocusName(f);
}

void DeleteRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  const int r = f.StringGrid10.Row();
  const settings::DeleteOutcome done = settings::DeleteBookRow(p, book, f.StringGrid10.Cells(settings::kIdColumn, r));
  if (done == settings::DeleteOutcome::Refused) return;
  // Deleted, or refused over a row changed elsewhere: the grid shows the book as stored.
  const int rows = settings::FillBookGrid(p, book);
  // Only the charge kinds' panel follows the shorter book.
  if (book.digit == '6') settings::LayOutGridPanel(f, rows);
  f.StringGrid10.SetRow(std::clamp(done == settings::DeleteOutcome::Deleted ? r - 1 : r, 1, std::max(1, rows)));
  p.g.spravi = rows + 1;
}

}  // namespace

void AddReferenceBooks(Dispatcher& d, program::Program& p) {
  auto list = std::make_shared<Menu>(p.g.focus, BookList(p.form));
  program::TForm1& f = p.form;
  const FormKeySlot slot = FormKeySlot::ReferenceBooks;
  d.form_blocks.Add(slot, {"books: Enter opens the list of books", vk::Enter,
                           [&p] { return p.g.focus == menu::kReferenceBooks; },
                           [&p, &f, list](KeyPress&) {
                             // Taller than the settings menu it opens on: up clear of the notice's place.
                             SetYClearOf(f.Image306, 0, f.Imes2);
                             f.graf.Hide();  // the list reaches over the chart's labels
                             f.Image306.Show();
                             p.g.focus = list->Items().front().code;
                             list->ShowOnly(0);
                           }});
  // No step past either end of the list.
  d.form_blocks.Add(slot, {"books: Down in the list", vk::Down, [list] { return list->CanStep(+1); },
                           [list](KeyPress&) { list->Step(+1); }});
  d.form_blocks.Add(slot, {"books: Up in the list", vk::Up, [list] { return list->CanStep(-1); },
                           [list](KeyPress&) { list->Step(-1); }});
  d.form_blocks.Add(slot, {"books: Esc closes the list", vk::Esc, [&p, list] { return list->Holds(p.g.focus.Get()); },
                           [&p, &f](KeyPress&) {
                             f.Image306.Hide();  // the settings menu under it keeps the chart hidden
                             p.g.focus = menu::kReferenceBooks;
                           }});
  d.form_blocks.Add(slot, {"books: Enter opens the book", vk::Enter, [&p, list] { return list->Holds(p.g.focus.Get()); },
                           [&p](KeyPress&) { ShowBook(p, OpenBook(p)); }});

  AddGridMoves(d, p, slot, "books", menu::kReferenceBooks, 4);
  d.form_blocks.Add(slot, {"books: Enter opens the selected row", vk::Enter, [&p] { return InBook(p, 4); },
                           [&p](KeyPress&) { OpenRow(p, OpenBook(p)); }});
  d.form_blocks.Add(slot, {"books: Enter on \"ДОБАВИТЬ\" prepares a new row", vk::Enter,
                           [&p] { return OnButton(p, '1'); }, [&p](KeyPress&) { NewRow(p, OpenBook(p)); }});
  d.form_blocks.Add(slot, {"books: Enter on \"УДАЛИТЬ\" deletes the selected row", vk::Enter,
                           [&p] { return OnButton(p, '2'); }, [&p](KeyPress&) { DeleteRow(p, OpenBook(p)); }});
  d.form_blocks.Add(slot, {"books: Esc closes the entry panel unsaved", vk::Esc,
                           [&p, &f] { return p.g.focus.StartsWith(menu::kReferenceBooks) && f.Image327.Visible(); },
                           [&f](KeyPress&) {
                             f.Image327.Hide();
                             f.Edit2.SetFocus();
                           }});
  d.form_blocks.Add(slot, {"books: Esc closes the book", vk::Esc,
                           [&p, &f] {
                             return p.g.focus.StartsWith(menu::kReferenceBooks) && p.g.focus.Get().size() >= 4 &&
                                    !f.Image327.Visible();
                           },
                           [&p, &f](KeyPress&) {
                             settings::HideGridPanel(f);
                             p.g.focus = p.g.focus.Get().substr(0, 3);
                             f.Image334.Hide();
                             f.Image332.Hide();
                             f.Edit2.SetFocus();
                           }});
}

}  // namespace tv::dispatch
