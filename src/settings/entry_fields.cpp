#include "settings/entry_fields.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/form/keys.h"
#include "settings/book_panel.h"
#include "settings/book_rows.h"
#include "settings/users.h"

namespace tv::settings {
namespace vk = tv::form::vk;
namespace {

struct FieldStep {
  tv::form::Control* field;
  const char* saves;       // the digits of the books whose row this field saves
  const char* goes_on;     // the digits of the books that go on to `next`; the others close the panel
  tv::form::Control* next;
  tv::form::Control* user_next;  // in the users list; nullptr: the field saves the user (or is not used)
  bool enter_only = false;       // the check box takes Enter only, and leaves Up alone
};

bool Has(const char* digits, char digit) { return std::string_view(digits).find(digit) != std::string_view::npos; }

void ClosePanel(program::TForm1& f) {
  f.Image327.Hide();
  f.Edit2.SetFocus();
}

void FocusField(tv::form::Control* next) {
  next->SetFocus();
  if (auto* edit = dynamic_cast<tv::form::Edit*>(next)) edit->SelectAll();
}

// Saves the open book's row and shows the book again with the saved row selected; false when refused.
// A row changed on another workstation meanwhile is shown as stored, in the grid and in the entry
// panel, and the keyboard stays in the field; a row deleted there leaves the grid and closes the panel.
bool SaveRow(program::Program& p, const Book& book) {
  program::TForm1& f = p.form;
  const int remembered = f.StringGrid10.Row();
  const SavedRow saved = SaveBookRow(p, book);
  if (saved.outcome == SaveOutcome::Refused) return false;
  const int rows = FillBookGrid(p, book);
  LayOutGridPanel(f, rows);
  p.g.spravi = rows + 1;
  SelectGridRow(f, saved.inserted ? GridRowOfId(f, saved.id) : std::min(remembered, std::max(rows, 1)));
  if (saved.outcome == SaveOutcome::Saved) return true;
  if (saved.outcome == SaveOutcome::DeletedElsewhere)
    ClosePanel(f);
  else if (const int row = GridRowOfId(f, saved.id); row > 0)
    FillEntryFromGrid(f, book, row);
  return false;
}

// Saves the user of the entry panel (unless refused), shows the list again and closes the panel. A user
// changed on another workstation meanwhile is shown as stored, in the grid and in the entry panel, which
// stays open with the keyboard in the password field; a user deleted there leaves the list, the panel closed.
void SaveUserRow(program::Program& p) {
  program::TForm1& f = p.form;
  const int remembered = f.StringGrid10.Row();
  const UserSave result = SaveUser(p);
  if (result == UserSave::Refused) return;
  const int rows = FillUsersGrid(p);
  LayOutGridPanel(f, rows, 10);
  const int added = GridRowOfId(f, f.Edit104.Text());
  SelectGridRow(f, result == UserSave::Saved && added > 0 ? added : std::min(remembered, std::max(rows, 1)));
  RaiseToMinimum(f);
  p.g.spravi = rows + 1;
  if (result == UserSave::ChangedElsewhere) {
    if (added > 0) FillUserEntry(f, added);
    return;
  }
  // The typed password leaves the screen.
  f.Edit109.Clear();
  ClosePanel(f);
}

void OnKey(program::Program& p, const FieldStep& step, int& key) {
  const std::string focus = p.g.focus;
  const bool books = focus.starts_with("51");
  const bool users = focus.starts_with("52");
  if (!books && !users) return;
  program::TForm1& f = p.form;
  if (key == vk::Up && !step.enter_only) {
    key = 0;
    return;
  }
  if (key != vk::Enter && (key != vk::Down || step.enter_only)) return;
  if (users) {
    if (step.user_next) {
      key = 0;
      FocusField(step.user_next);
    } else if (step.field == &f.Edit109) {
      key = 0;
      SaveUserRow(p);
    }
    return;
  }
  key = 0;
  const Book* book = BookOfFocus(focus);
  if (!book) return;
  if (Has(step.saves, book->digit) && !SaveRow(p, *book)) return;
  if (step.next && Has(step.goes_on, book->digit))
    FocusField(step.next);
  else
    ClosePanel(f);
}

}  // namespace

void AttachEntryFields(program::Program& p) {
  program::TForm1& f = p.form;
  const FieldStep steps[] = {
      {&f.Edit105, "12346890", "5678", &f.Edit107, &f.Edit107},
      {&f.Edit107, "68", "578", &f.Edit108, &f.Edit108},
      {&f.Edit108, "5", "78", &f.Edit109, &f.Edit109},
      {&f.Edit109, "8", "78", &f.Edit110, nullptr},
      {&f.Edit110, "78", "8", &f.Edit111, nullptr},
      {&f.Edit111, "8", "8", &f.CheckBox3, nullptr},
      {&f.CheckBox3, "8", "", nullptr, nullptr, true},
  };
  for (const FieldStep& step : steps)
    step.field->OnKeyDown = [&p, step](tv::form::Control&, int& key, char32_t&, unsigned) { OnKey(p, step, key); };
}

}  // namespace tv::settings
