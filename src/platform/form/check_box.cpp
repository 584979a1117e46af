/*
 * Keeps the check box's text and state, toggles the state from Space, and takes both from a design
 * or gives them by property name.
 */
#include "platform/form/check_box.h"

namespace tv::form {

void CheckBox::SetText(std::string text) { Assign(text_, std::move(text)); }
void CheckBox::SetIsChecked(bool v) { Assign(checked_, v); }

void CheckBox::EditKey(int& key, char32_t& ch, unsigned) {
  // Either the Space key code or a typed blank toggles the box, and both are then cleared to 0.
  if (key == vk::Space || ch == U' ') {
    SetIsChecked(!checked_);
    key = 0;
    ch = 0;
  }
}

void CheckBox::ApplyDesign(const Design& d) {
  Control::ApplyDesign(d);
  if (d.text) text_ = *d.text;
  if (d.checked) checked_ = *d.checked;
}

std::optional<std::string> CheckBox::Property(std::string_view prop) const {
  if (prop == "IsChecked") return BoolText(checked_);
  if (prop == "Text") return text_;
  return Control::Property(prop);
}

}  // namespace tv::form
