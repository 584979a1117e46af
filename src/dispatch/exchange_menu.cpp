// The exchange menu of the settings item "Обмен данных".

#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

void AddExchangeMenu(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  d.form_blocks.Add(FormKeySlot::JobHandOver, {"exchange: Enter on 53 opens the exchange menu", vk::Enter,
                                               [&p] { return p.g.focus == menu::kDataExchange; },
                                               [&p, m](KeyPress&) {
                                                 p.g.focus = menu::kCashDeskExport;
                                                 // Beside its item, as the menus open beside theirs, and
                                                 // clear of the notice's place below.
                                                 SetYClearOf(p.form.Image211, p.form.nast53.Y() - 40, p.form.Imes2);
                                                 p.form.graf.Hide();  // it reaches over the chart's labels
                                                 p.form.Image211.Show();
                                                 m->exchange.ShowOnly(0);
                                               }});
  d.form_blocks.Add(FormKeySlot::JobHandOver, {"exchange: Esc closes the exchange menu", vk::Esc,
                                               [&p, m] { return m->exchange.Holds(p.g.focus.Get()); },
                                               [&p](KeyPress&) {
                                                 p.g.focus = menu::kDataExchange;
                                                 // Back to the settings menu, which keeps the chart hidden.
                                                 p.form.Image211.Hide();
                                               }});
  for (int direction : {+1, -1}) {
    d.form_blocks.Add(FormKeySlot::JobHandOver,
                      {direction > 0 ? "exchange: Down" : "exchange: Up", direction > 0 ? vk::Down : vk::Up,
                       [m, direction] { return m->exchange.CanStep(direction); },
                       [m, direction](KeyPress&) { m->exchange.Step(direction); }});
  }
}

}  // namespace tv::dispatch
