// Down and Up inside the service, settings and document menus, and Esc out of them.

#include <string>

#include "dispatch/families.h"
#include "dispatch/open_month.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

// One step per press, consumed; nothing at either end. (m keeps the menu alive with the blocks.)
void AddWalk(Dispatcher& d, const std::string& name, const MenusPtr& m, Menu& menu) {
  for (int direction : {+1, -1}) {
    d.form_blocks.Add(FormKeySlot::Menus,
                      {"menus: " + name + (direction > 0 ? " Down" : " Up"), direction > 0 ? vk::Down : vk::Up,
                       [m, &menu, direction] { return menu.CanStep(direction); },
                       [m, &menu, direction](KeyPress&) { menu.Step(direction); }});
  }
}

// Leaving a menu: its panel goes, the main-menu item is highlighted again and the message line has the keys.
void Leave(program::Program& p, tv::form::Control& panel, const char* main_item) {
  panel.Hide();
  p.form.graf.Show();  // hidden while a documents or the settings menu lay over it
  p.g.focus = main_item;
  p.form.Edit2.SetFocus();
}

}  // namespace

void AddMenuMoves(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  AddWalk(d, "service", m, m->service);
  AddWalk(d, "settings", m, m->settings);
  AddWalk(d, "legal entities' documents", m, m->legal);
  // From the bottom of the left column on to the top of the right one, and back.
  AddWalk(d, "individuals' documents", m, m->individual);

  auto& f = p.form;
  d.form_blocks.Add(FormKeySlot::Menus, {"menus: Esc leaves the service menu", vk::Esc,
                                         [&p, m] { return m->service.Holds(p.g.focus.Get()); },
                                         [&p, &f](KeyPress&) { Leave(p, f.Imser, menu::kService); }});
  d.form_blocks.Add(FormKeySlot::Menus, {"menus: Esc leaves the settings menu", vk::Esc,
                                         [&p, m] { return m->settings.Holds(p.g.focus.Get()); },
                                         [&p, &f](KeyPress&) { Leave(p, f.ImNast, menu::kSettings); }});
  // Every state of the individuals' panel except the readings grid ("2171..."), which has its own Esc.
  d.form_blocks.Add(FormKeySlot::Menus, {"menus: Esc leaves the individuals' documents", vk::Esc,
                                         [&p] {
                                           const std::string focus = p.g.focus;
                                           return focus.starts_with("21") && focus.substr(2, 2) != "71";
                                         },
                                         [&p, &f](KeyPress&) {
                                           Leave(p, f.Imdokf, menu::kIndividuals);
                                           ReturnToOpenMonth(p);
                                         }});
  // The legal entities' panel keeps the month it selected.
  d.form_blocks.Add(FormKeySlot::Menus, {"menus: Esc leaves the legal entities' documents", vk::Esc,
                                         [&p] { return p.g.focus.StartsWith("31"); },
                                         [&p, &f](KeyPress&) { Leave(p, f.Imdok, menu::kLegalEntities); }});
}

}  // namespace tv::dispatch
