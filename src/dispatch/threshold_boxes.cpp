// The boxes that ask for the opening-balance threshold of a debtor list: Enter on the menu item opens the
// box, the box's field hands the list's job over or goes back to the menu.

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

void OpenBox(program::Program& p, tv::form::Image& box, const char* code, tv::form::Edit& field) {
  box.Show();
  p.g.focus = code;
  field.SetFocus();
  field.SelectAll();
}

}  // namespace

void AddThresholdBoxes(Dispatcher& d, program::Program& p) {
  auto& f = p.form;
  d.form_blocks.Add(FormKeySlot::JobHandOver,
                    {"threshold: Enter on 315 opens the legal entities' box", vk::Enter,
                     [&p] { return p.g.focus == menu::kLegalDebtors; },
                     [&p, &f](KeyPress&) { OpenBox(p, f.Image168, "3151", f.Edit67); }, Consumes::No});
  d.form_blocks.Add(
      FormKeySlot::JobHandOver,
      {"threshold: Enter on 215 opens the individuals' box", vk::Enter, [&p] { return p.g.focus == menu::kIndDebtors; },
       [&p, &f](KeyPress&) { OpenBox(p, f.Image209, "2151", f.Edit74); }, Consumes::No});

  // One handler serves both fields. The keyboard stays in the field after the box has closed; the keys
  // that follow reach the menu through the form's handler.
  auto field_keys = [&p, &f](tv::form::Control&, int& key, char32_t&, unsigned) {
    const std::string focus = p.g.focus;
    const bool legal = focus == "3151";
    if (!legal && focus != "2151") return;
    if (key == vk::Enter) {
      if (legal) {
        p.jobs.HandOver("26");
        f.Image168.Hide();
        p.g.focus = menu::kLegalDebtors;
      } else {
        f.Edit2.SetFocus();
        f.Edit74.SetFocus();
        p.jobs.HandOver("12");
        f.Image209.Hide();
        p.g.focus = menu::kIndDebtors;
      }
      key = 0;
    } else if (key == vk::Esc) {
      (legal ? f.Image168 : f.Image209).Hide();
      p.g.focus = legal ? menu::kLegalDebtors : menu::kIndDebtors;
      key = 0;
    }
  };
  f.Edit67.OnKeyDown = field_keys;
  f.Edit74.OnKeyDown = field_keys;
}

}  // namespace tv::dispatch
