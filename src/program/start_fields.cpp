/*
 * Wires one Esc step into both start-up fields' key handlers.
 */
#include "program/start_fields.h"

#include "program/program.h"
#include "platform/form/keys.h"

namespace tv::program {

bool EscClosesBeforeLogin(Program& p, int& key, char32_t& ch) {
  if (key != tv::form::vk::Esc || !p.g.focus.Empty()) return false;
  // Zeroing key and ch consumes the Esc, so no later handling sees it.
  key = 0;
  ch = 0;
  p.form.Close();
  return true;
}

void AttachStartFieldsExit(Program& p) {
  auto handler = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) { EscClosesBeforeLogin(p, key, ch); };
  p.form.Edit23.OnKeyDown = handler;
  p.form.Edit1.OnKeyDown = handler;
}

}  // namespace tv::program
