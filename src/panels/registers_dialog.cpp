/*
 * Opens the registers dialog from the individuals' registers item and routes its keys by the focus
 * code. Open fills the kinds grid from korrMemTable, sizes it under Image210, and puts the default
 * date into both range fields. Dispatcher blocks handle the menu Enter, the grid's Up, Down, Enter
 * and Esc under kKindList, and the dialog's Esc under kDialog. OnKeyDown handlers on Edit77,
 * Edit75 and Edit76 act only under kDialog. Enter on Edit76 hands over job 8. CloseRegistersDialog
 * later hides the dialog through a posted task.
 */
#include "panels/registers_dialog.h"

#include "data/selected_month.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"
#include "program/menu_codes.h"

namespace tv::panels {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

constexpr const char* kDialog = "2111";
constexpr const char* kKindList = "21111";
constexpr const char* kRegistersJob = "8";
// The grid's height follows its rows: five kinds give 21 * 5 + 3 = 108.
constexpr double kKindRowHeight = 21;

void FocusAll(tv::form::Edit& field) {
  field.SetFocus();
  field.SelectAll();
}

void Open(program::Program& p) {
  auto& f = p.form;
  // Computed once and written to both range fields, so the range starts as a single day.
  const std::string datak = os::FormatShortDate(RegistersDefaultDate(p, os::Today()));
  tv::form::StringGrid& kinds = f.StringGrid8;
  // Wide enough for a letter code and the longest kind's name.
  kinds.SetColumnWidth(0, 28);
  kinds.SetColumnWidth(1, 246);
  kinds.SetColumnVisible(2, false);
  kinds.Hide();
  kinds.SetWidth(276);
  {
    // Before the books are loaded the list is empty.
    MemTable& korr = p.tables.korrMemTable;
    auto hold = korr.Hold();
    // An inactive table leaves zero rows, so the grid shrinks to its border height of 3.
    kinds.SetRowCount(korr.Active() ? korr.RecordCount() : 0);
    int row = 0;
    if (korr.Active()) {
      for (korr.First(); !korr.Eof(); korr.Next(), ++row) {
        kinds.SetCell(0, row, korr.FieldByName("kod").AsString());
        kinds.SetCell(1, row, korr.FieldByName("name").AsString());
      }
    }
  }
  kinds.SetHeight(kKindRowHeight * kinds.RowCount() + 3);
  // Placed directly below Image210, and hidden until Enter in the kind field shows it.
  kinds.SetPosition(f.Image210.X(), f.Image210.Y() + f.Image210.Height());
  f.Image169.Show();
  p.g.focus = kDialog;
  // The dialog opens with the keyboard in the kind field, its text selected for overwriting.
  FocusAll(f.Edit77);
  f.Edit75.SetText(datak);
  f.Edit76.SetText(datak);
}

void AddRegisterBlocks(program::Program& p, dispatch::Dispatcher& d) {
  using dispatch::FormKeySlot;
  using dispatch::KeyPress;
  auto& f = p.form;
  // Builds a condition that holds while the focus code equals the given code.
  auto at = [&p](const char* code) { return [&p, code] { return p.g.focus == code; }; };
  d.form_blocks.Add(FormKeySlot::DocumentDialogs,
                    {"registers: Enter on 211 opens the dialog", vk::Enter,
                     [&p] { return p.g.focus == menu::kIndRegisters && p.form.Edit2.Text().empty(); },
                     [&p](KeyPress&) { Open(p); }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"registers: Up in the payment kinds", vk::Up, at(kKindList),
                                                   [&f](KeyPress&) {
                                                     // Up stops at the first row and Down at the last, so
                                                     // the selection never leaves the grid.
                                                     if (f.StringGrid8.Row() > 0) f.StringGrid8.SetRow(f.StringGrid8.Row() - 1);
                                                   }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"registers: Down in the payment kinds", vk::Down, at(kKindList),
                                                   [&f](KeyPress&) {
                                                     tv::form::StringGrid& g = f.StringGrid8;
                                                     if (g.Row() < g.RowCount() - 1) g.SetRow(g.Row() + 1);
                                                   }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"registers: Enter picks the payment kind", vk::Enter,
                                                   at(kKindList), [&p, &f](KeyPress&) {
                                                     p.g.focus = kDialog;
                                                     FocusAll(f.Edit75);
                                                     const int row = f.StringGrid8.Row();
                                                     // The guard covers an empty grid. The kind's name
                                                     // from column 1, not its code, is what the field
                                                     // receives.
                                                     if (row >= 0) f.Edit77.SetText(f.StringGrid8.Cells(1, row));
                                                     f.StringGrid8.Hide();
                                                   }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"registers: Esc closes the payment kinds", vk::Esc, at(kKindList),
                                                   [&p, &f](KeyPress&) {
                                                     f.StringGrid8.Hide();
                                                     p.g.focus = kDialog;
                                                     FocusAll(f.Edit77);
                                                   }});
  d.form_blocks.Add(FormKeySlot::DocumentDialogs, {"registers: Esc closes the dialog", vk::Esc, at(kDialog),
                                                   [&p, &f](KeyPress&) {
                                                     f.Image169.Hide();
                                                     p.g.focus = menu::kIndRegisters;
                                                     FocusAll(f.Edit2);
                                                   }});
}

// The dialog's fields act only while the dialog has the keys (not while its list of kinds is open).
void AttachRegisterFields(program::Program& p) {
  auto& f = p.form;
  auto in_dialog = [&p] { return p.g.focus == kDialog; };
  f.Edit77.OnKeyDown = [&p, &f, in_dialog](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (!in_dialog() || key != vk::Enter) return;
    f.StringGrid8.Show();
    p.g.focus = kKindList;
    // Setting the key to zero keeps the Enter from reaching the field's default handling after the
    // list opens.
    key = 0;
  };
  f.Edit75.OnKeyDown = [&p, &f, in_dialog](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (!in_dialog()) return;
    if (key == vk::Right) {
      FocusAll(f.Edit76);
    } else if (key == vk::Up) {
      FocusAll(f.Edit77);
    } else if (key == vk::Enter) {
      // A date that reads (commas for points, blanks around ignored) moves on as typed; anything else,
      // an empty field too, becomes the default date.
      std::string typed = f.Edit75.Text();
      for (char& c : typed)
        if (c == ',') c = '.';
      // A failed parse replaces the text with the default date and leaves the keyboard in the
      // start field for another try.
      if (!os::ParseShortDate(typed)) {
        f.Edit75.SetText(os::FormatShortDate(RegistersDefaultDate(p, os::Today())));
      } else {
        FocusAll(f.Edit76);
      }
    } else {
      return;
    }
    key = 0;
  };
  f.Edit76.OnKeyDown = [&p, &f, in_dialog](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (!in_dialog()) return;
    if (key == vk::Left) {
      FocusAll(f.Edit75);
    } else if (key == vk::Up) {
      FocusAll(f.Edit77);
    } else if (key == vk::Enter) {
      // Enter on the end field hands over job 8 directly. The dialog stays open until
      // CloseRegistersDialog is called.
      p.jobs.HandOver(kRegistersJob);
    } else {
      return;
    }
    key = 0;
  };
}

}  // namespace

// Takes the month from the current row of PERIODMemTable and defers to the overload below.
std::chrono::year_month_day RegistersDefaultDate(program::Program& p, std::chrono::year_month_day today) {
  return RegistersDefaultDate(data::SelectedPeriod(p.tables.PERIODMemTable), today);
}

std::chrono::year_month_day RegistersDefaultDate(const data::PeriodCode& month, std::chrono::year_month_day today) {
  using namespace std::chrono;
  // With the selected month already past, today is later than its last day, so that last day is
  // returned. Within that month, or when today is earlier, today itself is kept.
  const year_month_day end{year{month.Year()} / std::chrono::month{static_cast<unsigned>(month.Month())} / last};
  return today > end ? end : today;
}

void CloseRegistersDialog(program::Program& p) {
  // The job runs with the busy mark in front of every code.
  p.g.focus = std::string("f") + menu::kIndRegisters;
  // The hide and refocus are posted to the loop rather than done inline, since this is called from
  // inside the job.
  p.loop.Post([&f = p.form] {
    f.Image169.Hide();
    FocusAll(f.Edit2);
  });
}

void AttachRegistersDialog(program::Program& p, dispatch::Dispatcher& keys) {
  AddRegisterBlocks(p, keys);
  AttachRegisterFields(p);
}

}  // namespace tv::panels
