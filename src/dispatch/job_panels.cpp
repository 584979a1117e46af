// Service items "41" and "43": the bulk reassignment and salary panels open with their fields prepared
// and close on Esc; their run commands ("412", "432") hand the jobs over like menu items.

#include "dispatch/families.h"
#include "dispatch/selected_month.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

void OpenReassignment(program::Program& p) {
  auto& f = p.form;
  f.graf.Hide();  // the panel would leave half the start summary's lines beside it
  f.Image228.Show();
  p.g.focus = "411";
  for (tv::form::Edit* field :
       {&f.Edit80, &f.Edit81, &f.Edit82, &f.Edit83, &f.Edit84, &f.Edit85, &f.Edit86, &f.Edit87, &f.Edit88, &f.Edit89})
    field->Clear();
  f.Edit83.SetFocus();
  f.Image270.Hide();
}

void OpenSalary(program::Program& p) {
  auto& f = p.form;
  f.graf.Hide();  // the panel would leave half the start summary's lines beside it
  f.Image275.Show();
  p.g.focus = "431";
  f.Edit95.SetText(SelectedMonthText(p.tables));
  f.Edit94.SetFocus();
  f.Image286.Hide();
}

void Close(program::Program& p, tv::form::Control& panel, const char* item) {
  panel.Hide();
  p.form.graf.Show();
  p.g.focus = item;
  p.form.Edit2.SetFocus();
}

}  // namespace

void AddJobPanels(Dispatcher& d, program::Program& p) {
  auto& f = p.form;
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"salary: Enter opens the panel", vk::Enter, [&p] { return p.g.focus == menu::kSalary; },
                     [&p](KeyPress&) { OpenSalary(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"salary: Esc closes the panel", vk::Esc,
                     [&p] { return p.g.focus == "431" || p.g.focus == menu::kSalaryRun; },
                     [&p, &f](KeyPress&) { Close(p, f.Image275, menu::kSalary); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"reassignment: Enter opens the panel", vk::Enter, [&p] { return p.g.focus == menu::kAssignValue; },
                     [&p](KeyPress&) { OpenReassignment(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"reassignment: Esc closes the panel", vk::Esc,
                     [&p] { return p.g.focus == "411" || p.g.focus == menu::kAssignValueRun; },
                     [&p, &f](KeyPress&) { Close(p, f.Image228, menu::kAssignValue); }});
}

}  // namespace tv::dispatch
