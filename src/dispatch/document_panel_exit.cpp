// The document panels' selection fields leave for the panel's menu with Right: `focus` goes one level down
// ("21" to "211", "31" to "311"), the message line takes the keys and the first item is highlighted. The
// rest of the fields' keys (moving between them, pick lists, the period check) belong to the panels.

#include <initializer_list>

#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

namespace {

void AttachExit(program::Program& p, const MenusPtr& m, Menu& menu, std::initializer_list<tv::form::Control*> fields) {
  auto to_menu = [&p, m, &menu](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (key != vk::Right) return;
    p.g.focus.Update([](std::string& focus) { focus += "1"; });
    p.form.Edit2.SetFocus();
    menu.Items().front().highlight->Show();
    key = 0;
  };
  for (tv::form::Control* field : fields) field->OnKeyDown = to_menu;
}

}  // namespace

void AttachDocumentPanelFields(program::Program& p, const MenusPtr& m) {
  auto& f = p.form;
  // The check box "С прибором" moves Right to "Без прибора" instead; that move is the panel's.
  AttachExit(p, m, m->individual,
             {&f.Edit71, &f.Edit68, &f.Edit90, &f.Edit69, &f.Edit70, &f.Edit78, &f.Edit72, &f.Edit73, &f.Edit145,
              &f.CheckBox9});
  AttachExit(p, m, m->legal, {&f.Edit64, &f.Edit61, &f.Edit62, &f.Edit63, &f.Edit65, &f.Edit66});
}

}  // namespace tv::dispatch
