/*
 * Puts passWait over the login panel pass at its position, with a key handler that swallows keys,
 * updates its seconds, and on EndStartWait swaps back and drops the handler.
 */
#include "program/connecting_screen.h"

#include "platform/form/keys.h"

namespace tv::program {

std::string ConnectingText(long seconds) {
  return "Подключение к базе… " + std::to_string(seconds) + " с";
}

void ShowStartWait(TForm1& f, const std::function<void()>& give_up) {
  f.passWait.SetX(f.pass.X());
  f.passWait.SetY(f.pass.Y());
  // Reset to 0 only when not yet shown, so calling again on activation keeps the seconds.
  if (!f.passWait.Visible()) f.passWaitText.SetText(ConnectingText(0));
  f.pass.Hide();
  f.passWait.Show();
  f.passWaitText.OnKeyDown = [give_up](tv::form::Control&, int& key, char32_t& ch, unsigned) {
    const bool esc = key == tv::form::vk::Esc;
    // Every key is consumed before Esc calls give_up, so no key reaches the form.
    tv::form::ConsumeKey(key, ch);
    if (esc) give_up();
  };
  f.passWaitText.SetFocus();
}

void ShowStartWaited(TForm1& f, long seconds) { f.passWaitText.SetText(ConnectingText(seconds)); }

void EndStartWait(TForm1& f) {
  // Nothing to undo when the wait was never shown.
  if (!f.passWait.Visible()) return;
  f.passWaitText.OnKeyDown = nullptr;
  f.passWait.Hide();
  f.pass.Show();
}

}  // namespace tv::program
