/*
 * Maps six keys of a field's key-down event to its FieldKeys actions, and builds the focus actions
 * the panels' fields use.
 */
#include "cards/field_keys.h"

#include "platform/form/keys.h"

namespace tv::cards {
namespace vk = tv::form::vk;

void AttachFieldKeys(tv::form::Control& field, FieldKeys keys) {
  field.OnKeyDown = [keys = std::move(keys)](tv::form::Control&, int& key, char32_t&, unsigned) {
    const FieldAction* act = nullptr;
    switch (key) {
      case vk::Down: act = &keys.down; break;
      case vk::Up: act = &keys.up; break;
      case vk::Right: act = &keys.right; break;
      case vk::Left: act = &keys.left; break;
      case vk::Enter: act = &keys.enter; break;
      case vk::Esc: act = &keys.esc; break;
      default: return;
    }
    // An empty action leaves the key to the field. Otherwise key is zeroed before the action runs,
    // so no later handler sees it.
    if (!*act) return;
    key = 0;
    (*act)();
  };
}

FieldAction FocusTo(tv::form::Edit& field) {
  return [&field] { tv::form::FocusSelected(field); };
}

FieldAction FocusTo(tv::form::CheckBox& box) {
  return [&box] { box.SetFocus(); };
}

}  // namespace tv::cards
