// The grid panel of the books and of the users list: Up, Down, PageUp, PageDown, Home and End in the grid,
// Up and Down between its two buttons ("ДОБАВИТЬ" above "УДАЛИТЬ"), and the message line's Right and Left
// between the grid and the buttons. The grid's code ("5150" for a book, "520" for the users) takes a last
// character "1" or "2" on a button.

#include <algorithm>
#include <string>

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "platform/form/row_navigation.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

// A test of `focus`: it starts with prefix and has the given length.
auto CodeOfLength(program::Program& p, const char* prefix) {
  return [&p, prefix](size_t length) {
    const std::string focus = p.g.focus;
    return focus.starts_with(prefix) && focus.size() == length;
  };
}

// The grid's keys while the entry panel is closed: the message line has the keyboard, and the panel's
// fields take their own keys while it is open.
auto OnGrid(program::Program& p, const char* prefix, size_t grid_length) {
  return [&p, at = CodeOfLength(p, prefix), grid_length] { return at(grid_length) && !p.form.Image327.Visible(); };
}

// Moves the selection as a grid's own keys do (a page is the rows in view less one), over the filled rows
// only: row 0 holds the headings, and spravi is the row after the last filled one.
void MoveGridRow(program::Program& p, int key) {
  tv::form::StringGrid& grid = p.form.StringGrid10;
  const int filled = std::max(1, p.g.spravi - 1);
  const auto target = tv::form::RowAfterKey(key, grid.Row() - 1, filled, std::max(1, grid.VisibleRowCount() - 1));
  if (target) grid.SetRow(*target + 1);
}

void AddMessageLineKeys(Dispatcher& d, program::Program& p, Edit2KeySlot slot, const char* name, const char* prefix,
                        size_t grid_length) {
  program::TForm1& f = p.form;
  auto at = CodeOfLength(p, prefix);
  // Home and End are the message line's own keys otherwise: taken here before its editing would use them.
  for (const auto& [key, what] :
       {std::pair{vk::Home, ": Home to the first row"}, std::pair{vk::End, ": End to the last row"}})
    d.edit2_blocks.Add(slot, {std::string(name) + what, key, OnGrid(p, prefix, grid_length),
                              [&p, key](KeyPress&) { MoveGridRow(p, key); }});
  d.edit2_blocks.Add(slot, {std::string(name) + ": Right to \"ДОБАВИТЬ\"", vk::Right,
                            [at, grid_length] { return at(grid_length); },
                            [&p, &f](KeyPress&) {
                              p.g.focus = p.g.focus.Get() + "1";
                              f.Image332.Show();
                            }});
  d.edit2_blocks.Add(slot, {std::string(name) + ": Left back to the grid", vk::Left,
                            [at, grid_length] { return at(grid_length + 1); },
                            [&p, &f, grid_length](KeyPress&) {
                              p.g.focus = p.g.focus.Get().substr(0, grid_length);
                              f.Image334.Hide();
                              f.Image332.Hide();
                            }});
}

}  // namespace

void AddGridMoves(Dispatcher& d, program::Program& p, FormKeySlot slot, const std::string& name, const char* prefix,
                  size_t grid_length) {
  program::TForm1& f = p.form;
  auto at = CodeOfLength(p, prefix);
  auto on_button = [&p, at, grid_length](char button) {
    return at(grid_length + 1) && p.g.focus.Get()[grid_length] == button;
  };
  for (const auto& [key, what] : {std::pair{vk::Down, ": Down in the grid"}, std::pair{vk::Up, ": Up in the grid"},
                                  std::pair{vk::PageDown, ": PageDown in the grid"},
                                  std::pair{vk::PageUp, ": PageUp in the grid"}})
    d.form_blocks.Add(slot, {name + what, key, OnGrid(p, prefix, grid_length),
                             [&p, key](KeyPress&) { MoveGridRow(p, key); }});
  d.form_blocks.Add(slot, {name + ": Down to \"УДАЛИТЬ\"", vk::Down, [on_button] { return on_button('1'); },
                           [&p, &f, grid_length](KeyPress&) {
                             p.g.focus = p.g.focus.Get().substr(0, grid_length) + "2";
                             f.Image332.Hide();
                             f.Image334.Show();
                           }});
  d.form_blocks.Add(slot, {name + ": Up to \"ДОБАВИТЬ\"", vk::Up, [on_button] { return on_button('2'); },
                           [&p, &f, grid_length](KeyPress&) {
                             p.g.focus = p.g.focus.Get().substr(0, grid_length) + "1";
                             f.Image334.Hide();
                             f.Image332.Show();
                           }});
}

void AddBookGridButtons(Dispatcher& d, program::Program& p) {
  AddMessageLineKeys(d, p, Edit2KeySlot::BookGridButtons, "books", menu::kReferenceBooks, 4);
  AddMessageLineKeys(d, p, Edit2KeySlot::UserGridButtons, "users", menu::kSettingsUsers, 3);
}

}  // namespace tv::dispatch
