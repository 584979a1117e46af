// Enter on the main menu's "НАСТРОЙКИ" opens the settings menu beside the item with the list of what is
// still to be filled in.

#include "dispatch/families.h"
#include "dispatch/missing_settings.h"
#include "platform/form/keys.h"
#include "program/menu_codes.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

void AddSettingsMenuOpening(Dispatcher& d, program::Program& p, const MenusPtr& m) {
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Enter opens the settings menu", vk::Enter,
                     [&p] { return p.g.focus == menu::kSettings && p.form.Edit2.Text().empty(); },
                     [&p, m](KeyPress&) {
                       auto& f = p.form;
                       p.g.focus = menu::kReferenceBooks;
                       PlaceBeside(f.ImNast, f.butnas);
                       m->settings.ShowOnly(0);
                       // The menu and its list of gaps reach over the chart's left labels: the chart goes
                       // while the menu is up (and comes back when it is left), rather than show half.
                       f.graf.Hide();
                       f.ImNast.Show();
                       f.Memo6.SetText(MissingSettings(p.tables));
                     }});
}

}  // namespace tv::dispatch
