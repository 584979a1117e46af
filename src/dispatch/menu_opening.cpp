// Enter on the main menu's "ФИЗ. ЛИЦА", "ЮР. ЛИЦА" and "СЕРВИС" opens the panel beside the item.

#include <initializer_list>

#include "dispatch/families.h"
#include "dispatch/selected_month.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

void OpenDocumentPanel(program::Program& p, const char* code, tv::form::Image& panel, const tv::form::Control& tile,
                       Menu& menu, std::initializer_list<tv::form::Edit*> cleared, tv::form::Edit& period) {
  p.g.focus = code;
  PlaceBeside(panel, tile);
  menu.HideAll();
  // The panel lies over the start summary and the chart's labels: they go while it is up, rather than
  // showing half their lines beside its edge.
  p.form.graf.Hide();
  for (tv::form::Edit* field : cleared) field->Clear();
  panel.Show();
  period.SetText(SelectedMonthText(p.tables));
  period.SetFocus();
  period.SelectAll();
}

}  // namespace

void AddMenuOpening(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  auto& f = p.form;
  auto on = [&p](const char* code) { return [&p, code] { return p.g.focus == code && p.form.Edit2.Text().empty(); }; };
  d.form_blocks.Add(
      FormKeySlot::Menus,
      {"menus: Enter opens the individuals' documents", vk::Enter, on(menu::kIndividuals), [&p, &f, m](KeyPress&) {
         OpenDocumentPanel(p, "21", f.Imdokf, f.butdoc, m->individual,
                           {&f.Edit68, &f.Edit69, &f.Edit70, &f.Edit72, &f.Edit73, &f.Edit78, &f.Edit90, &f.Edit145},
                           f.Edit71);
       }});
  d.form_blocks.Add(
      FormKeySlot::Menus,
      {"menus: Enter opens the legal entities' documents", vk::Enter, on(menu::kLegalEntities), [&p, &f, m](KeyPress&) {
         OpenDocumentPanel(p, "31", f.Imdok, f.butU, m->legal, {&f.Edit61, &f.Edit62, &f.Edit63, &f.Edit65, &f.Edit66},
                           f.Edit64);
       }});
  d.form_blocks.Add(FormKeySlot::Menus,
                    {"menus: Enter opens the service menu", vk::Enter, on(menu::kService), [&p, &f, m](KeyPress&) {
                       p.g.focus = menu::kAssignValue;
                       PlaceBeside(f.Imser, f.Ser);
                       m->service.ShowOnly(0);
                       f.Imser.Show();
                     }});
}

}  // namespace tv::dispatch
