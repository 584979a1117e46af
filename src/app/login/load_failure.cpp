/*
 * Shows a loader failure from any thread by posting one closure to the event loop. The closure
 * rewrites the status line, makes Esc there close the form, and logs the text.
 */
#include "app/login/load_failure.h"

#include "platform/form/keys.h"

namespace tv::login {

namespace {

// The database's messages run over several lines; the status line has room for one.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

void ShowLoadFailure(program::Program& p, std::string_view what, const std::string& error) {
  const std::string text = std::string(what) + " " + OneLine(error);
  p.loop.Post([&p, what = std::string(what), text] {
    tv::form::Label& status = p.form.lstop;
    // Adds either a space or ". " so that texts with or without a final period both end as one
    // sentence before the Esc hint.
    status.SetText(text + (text.ends_with('.') ? " " : ". ") + std::string(kEscCloses));
    status.OnKeyDown = [&p](tv::form::Control&, int& key, char32_t& ch, unsigned) {
      if (key != tv::form::vk::Esc) return;
      key = 0;
      ch = 0;
      p.form.Close();
    };
    status.SetFocus();
    p.form.Memo1.AddLine(text);
    p.g.mes = "1" + text;
    p.Speak(what);
  });
}

}  // namespace tv::login
