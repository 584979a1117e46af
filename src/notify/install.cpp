/*
 * Wires the message line's key-up and the message memo's paint to their notify handlers, then
 * attaches the SMS panel's handlers.
 */
#include "notify/install.h"

#include "notify/message_line.h"
#include "notify/sms_panel.h"
#include "notify/spoken_queue.h"

namespace tv::notify {

void Install(program::Program& p) {
  p.form.Edit2.OnKeyUp = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) { Edit2KeyUp(p, key, ch); };
  p.form.Memo1.OnPaint = [&p](tv::form::Control&) { Memo1Paint(p); };
  AttachSmsPanel(p);
}

}  // namespace tv::notify
