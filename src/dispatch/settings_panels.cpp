// Settings items "55", "57" and "58": the organisation's requisites and the connection parameters open on
// Enter and close on Esc; the product item opens the product's web page.

#include "dispatch/families.h"
#include "dispatch/web_page.h"
#include "platform/form/keys.h"
#include "program/connection_panel.h"
#include "program/connection_reason.h"
#include "program/connection_settings.h"
#include "program/menu_codes.h"
#include "settings/requisites_panel.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;
namespace menu = program::menu;

namespace {

// The panel shows what conn.txt holds now; a file that cannot be read is reported after the panel has
// opened with the lines read before.
void OpenConnectionPanel(program::Program& p) {
  std::string failure, reason;
  try {
    p.parconn = data::ConnFile::Load(program::ConnFilePath(p));
  } catch (const data::ConnFileError& e) {
    failure = e.what();
    reason = program::UnreadableConnFileReason(e, program::ConnFilePath(p));
  }
  program::ShowConnectionPanel(p, reason);
  if (!failure.empty()) p.g.mes = "1" + failure;
}

void Hide(program::Program& p, tv::form::Control& panel) {
  panel.Hide();
  p.form.Edit2.SetFocus();
}

}  // namespace

void AddSettingsPanels(Dispatcher& d, program::Program& p) {
  auto& f = p.form;
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Enter opens the product's web page", vk::Enter, [&p] { return p.g.focus == menu::kAbout; },
                     [&p](KeyPress&) { OpenWebPage(p, ProductPage(p.Folder())); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Enter opens the connection parameters", vk::Enter,
                     [&p] { return p.g.focus == menu::kParameters; }, [&p](KeyPress&) { OpenConnectionPanel(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Esc hides the connection parameters", vk::Esc,
                     [&p] { return p.g.focus == menu::kParameters && p.form.Image362.Visible(); },
                     [&p, &f](KeyPress&) { Hide(p, f.Image362); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Enter opens the requisites", vk::Enter, [&p] { return p.g.focus == menu::kRequisites; },
                     [&p](KeyPress&) { settings::ShowRequisitesPanel(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"settings: Esc hides the requisites", vk::Esc,
                     [&p] { return p.g.focus == menu::kRequisites && p.form.Image343.Visible(); },
                     [&p](KeyPress&) { settings::HideRequisitesPanel(p); }});
}

}  // namespace tv::dispatch
