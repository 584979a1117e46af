/*
 * Label setters go through Assign, while ApplyDesign writes the fields directly and takes only the
 * values the design sets, after the base control's own.
 */
#include "platform/form/label.h"

namespace tv::form {

void Label::SetText(std::string text) { Assign(text_, std::move(text)); }
void Label::SetAlign(TextAlign a) { Assign(align_, a); }
void Label::SetWordWrap(bool v) { Assign(word_wrap_, v); }

void Label::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.text) text_ = *d.text;
  if (d.align) align_ = *d.align;
  if (d.word_wrap) word_wrap_ = *d.word_wrap;
}

std::optional<std::string> Label::Property(std::string_view prop) const {
  if (prop == "Text") return text_;
  return Control::Property(prop);
}

}  // namespace tv::form
