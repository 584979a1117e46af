// The grid panel of the books and of the users list: Up and Down in the grid and between its two buttons
// ("ДОБАВИТЬ" above "УДАЛИТЬ"), and the message line's Right and Left between the grid and the buttons.
// The grid's code ("5150" for a book, "520" for the users) takes a last character "1" or "2" on a button.

#include <string>

#include "dispatch/families.h"
#include "platform/form/keys.h"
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

void AddPair(Dispatcher& d, program::Program& p, Edit2KeySlot slot, const char* name, const char* prefix,
             size_t grid_length) {
  program::TForm1& f = p.form;
  auto at = CodeOfLength(p, prefix);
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
  tv::form::StringGrid& grid = f.StringGrid10;
  // Row 0 holds the headings; spravi is the row after the last filled one.
  d.form_blocks.Add(slot, {name + ": Down in the grid", vk::Down, [at, grid_length] { return at(grid_length); },
                           [&p, &grid](KeyPress&) {
                             if (grid.Row() < p.g.spravi - 1) grid.SetRow(grid.Row() + 1);
                           }});
  d.form_blocks.Add(slot, {name + ": Up in the grid", vk::Up, [at, grid_length] { return at(grid_length); },
                           [&grid](KeyPress&) {
                             if (grid.Row() > 1) grid.SetRow(grid.Row() - 1);
                           }});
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
  AddPair(d, p, Edit2KeySlot::BookGridButtons, "books", menu::kReferenceBooks, 4);
  AddPair(d, p, Edit2KeySlot::UserGridButtons, "users", menu::kSettingsUsers, 3);
}

}  // namespace tv::dispatch
