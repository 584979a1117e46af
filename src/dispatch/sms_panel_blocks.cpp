// Service item "44": the SMS settings panel opens on Enter; its link to the gateway's site ("441") is
// left downwards or upwards or opened; Esc closes the panel from the link or the menu item.

#include "dispatch/families.h"
#include "dispatch/web_page.h"
#include "notify/sms_panel.h"
#include "notify/sms_settings.h"
#include "platform/form/keys.h"

namespace tv::dispatch {
namespace vk = tv::form::vk;

// Registers five key blocks in the ServiceAndSettingsPanels slot. Each holds a description, a key,
// a condition and a handler, and all capture p by reference, so p must outlive the dispatcher's
// use of them.
void AddSmsPanel(Dispatcher& d, program::Program& p) {
  auto& f = p.form;
  // on_link holds only while focus is the link's code and Image380 is visible. The Down, Up and
  // link-Enter blocks share it, so once a handler hides Image380, none of the three matches again.
  auto on_link = [&p] { return p.g.focus == notify::kSmsLinkFocus && p.form.Image380.Visible(); };
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"sms: Enter opens the panel", vk::Enter, [&p] { return p.g.focus == notify::kSmsPanelFocus; },
                     [&p](KeyPress&) { notify::ShowSmsPanel(p); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels, {"sms: Down leaves the link for the login", vk::Down, on_link,
                                                            [&p, &f](KeyPress&) {
                                                              // Focus goes back to the panel's code before the
                                                              // link is hidden, so the next key is judged as on
                                                              // the panel and no longer as on the link.
                                                              p.g.focus = notify::kSmsPanelFocus;
                                                              f.Image380.Hide();
                                                              tv::form::FocusSelected(f.Edit129);
                                                            }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels, {"sms: Up leaves the link for the last switch", vk::Up,
                                                            on_link, [&p, &f](KeyPress&) {
                                                              p.g.focus = notify::kSmsPanelFocus;
                                                              f.Image380.Hide();
                                                              // CheckBox7 is made fully opaque before it takes the
                                                              // keyboard, the same way Down selects Edit129
                                                              // through FocusSelected.
                                                              f.CheckBox7.SetOpacity(1);
                                                              f.CheckBox7.SetFocus();
                                                            }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"sms: Enter on the link opens the gateway's site", vk::Enter, on_link,
                     [&p](KeyPress&) { OpenWebPage(p, notify::SignupPage(p.Folder())); }});
  d.form_blocks.Add(FormKeySlot::ServiceAndSettingsPanels,
                    {"sms: Esc closes the panel", vk::Esc,
                     [&p] {
                       // Esc matches from either code, but only while Image371 is visible, so Esc
                       // with the panel closed is left to other blocks of the slot.
                       return (p.g.focus == notify::kSmsPanelFocus || p.g.focus == notify::kSmsLinkFocus) &&
                              p.form.Image371.Visible();
                     },
                     [&p](KeyPress&) {
                       notify::CloseSmsPanel(p);
                       // Whichever of the two codes focus held, it ends on the panel's code, the
                       // one the Enter block above needs to open the panel again.
                       p.g.focus = notify::kSmsPanelFocus;
                     }});
}

}  // namespace tv::dispatch
