// The settings menu's "Пользователи": the users of pass in the books' grid panel, with "ДОБАВИТЬ" and
// "УДАЛИТЬ" for users with rights "1", and a user's row opened in the entry panel, whose password field
// saves it (settings/users.h).
//
// Codes of `focus`: "52" the menu item, "520" the grid, "5201" and "5202" the buttons. The entry panel
// being open is told by Image327 being visible.

#include <algorithm>
#include <string>

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"
#include "settings/book_panel.h"
#include "settings/messages.h"
#include "settings/users.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

constexpr const char* kCaption = "Пользователи";
constexpr const char* kEntryCaption = "ПОЛЬЗОВАТЕЛИ";
constexpr int kEntryHeight = 169;  // rows 1 to 5

bool InUsers(program::Program& p, size_t length) {
  const std::string focus = p.g.focus;
  return focus.starts_with(menu::kSettingsUsers) && focus.size() == length;
}

bool OnButton(program::Program& p, char button) { return InUsers(p, 4) && p.g.focus.Get()[3] == button; }

// The list read again from pass, the panel sized for it and its first user selected.
void ShowUsers(program::Program& p) {
  program::TForm1& f = p.form;
  const int rows = settings::FillUsersGrid(p);
  settings::LayOutGridPanel(f, rows, 10);
  settings::SelectGridRow(f, 1);
  settings::RaiseToMinimum(f);
  p.g.spravi = rows + 1;
}

// The entry panel with the users' labels; the password field is always empty and masked.
void ShowEntry(program::TForm1& f) {
  f.Image327.Show();
  settings::LayOutEntryPanel(f, kEntryCaption, kEntryHeight);
  f.Label249.SetText("          Пользователь");
  f.Label250.SetText("              Должность");
  f.Label251.SetText(" Уровень прав 1,2,3");
  f.Label252.SetText("        Новый пароль");
  f.Edit109.SetPassword(true);
  f.Edit109.Clear();
  f.Edit105.SetFocus();
  f.Edit105.SelectAll();
}

void OpenUser(program::Program& p) {
  program::TForm1& f = p.form;
  settings::FillUserEntry(f, f.StringGrid10.Row());
  ShowEntry(f);
}

void AddUser(program::Program& p) {
  program::TForm1& f = p.form;
  if (p.g.pravapol.Get() != "1") {
    p.Refuse(settings::kNoRightToCreate);
    return;
  }
  f.Edit104.SetText(std::to_string(settings::OfferedUserId(p)));
  // A new user starts from empty fields, not from the last one opened.
  for (tv::form::Edit* field : {&f.Edit105, &f.Edit107, &f.Edit108}) field->Clear();
  ShowEntry(f);
}

// A user deleted is gone from the list, the first one selected; a user changed or deleted on another
// workstation meanwhile is refused and the list shown as stored, the selection kept where it can be.
void DeleteUser(program::Program& p) {
  program::TForm1& f = p.form;
  const int remembered = f.StringGrid10.Row();
  const settings::UserDelete result =
      settings::DeleteUser(p, f.StringGrid10.Cells(settings::kIdColumn, remembered));
  if (result == settings::UserDelete::Refused) return;
  const int rows = settings::FillUsersGrid(p);
  if (rows == 0) {
    f.StringGrid10.SetRow(1);
    return;
  }
  settings::LayOutGridPanel(f, rows, 10);
  settings::SelectGridRow(f, result == settings::UserDelete::Deleted ? 1 : std::min(remembered, rows));
  settings::RaiseToMinimum(f);
  p.g.spravi = rows + 1;
}

}  // namespace

void AddUsersList(Dispatcher& d, program::Program& p) {
  program::TForm1& f = p.form;
  const FormKeySlot slot = FormKeySlot::Users;
  d.form_blocks.Add(slot, {"users: Enter opens the list", vk::Enter, [&p] { return p.g.focus == menu::kSettingsUsers; },
                           [&p, &f](KeyPress&) {
                             f.Image332.Hide();
                             f.Image334.Hide();
                             settings::ShowGridPanel(f);
                             p.g.focus = std::string(menu::kSettingsUsers) + "0";
                             f.Label244.SetText(kCaption);
                             ShowUsers(p);
                           }});
  AddGridMoves(d, p, slot, "users", menu::kSettingsUsers, 3);
  d.form_blocks.Add(slot, {"users: Enter opens the selected user", vk::Enter, [&p] { return InUsers(p, 3); },
                           [&p](KeyPress&) { OpenUser(p); }});
  d.form_blocks.Add(slot, {"users: Enter on \"ДОБАВИТЬ\" adds a user", vk::Enter, [&p] { return OnButton(p, '1'); },
                           [&p](KeyPress&) { AddUser(p); }});
  d.form_blocks.Add(slot, {"users: Enter on \"УДАЛИТЬ\" deletes the selected user", vk::Enter,
                           [&p] { return OnButton(p, '2'); }, [&p](KeyPress&) { DeleteUser(p); }});
  d.form_blocks.Add(slot, {"users: Esc closes the entry panel unsaved", vk::Esc,
                           [&p, &f] { return p.g.focus.StartsWith(menu::kSettingsUsers) && f.Image327.Visible(); },
                           [&f](KeyPress&) {
                             f.Image327.Hide();
                             f.Edit2.SetFocus();
                             for (tv::form::Edit* field : {&f.Edit107, &f.Edit105, &f.Edit108, &f.Edit109}) field->Clear();
                           }});
  d.form_blocks.Add(slot, {"users: Esc closes the list", vk::Esc,
                           [&p, &f] { return (InUsers(p, 3) || InUsers(p, 4)) && !f.Image327.Visible(); },
                           [&p, &f](KeyPress&) {
                             f.Label249.SetText(settings::kNameLabel);
                             settings::HideGridPanel(f);
                             f.Image332.Hide();
                             f.Image334.Hide();
                             f.Edit2.SetFocus();
                             p.g.focus = menu::kSettingsUsers;
                           }});
}

}  // namespace tv::dispatch
