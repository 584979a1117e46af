#pragma once
// A field's own arrow and Enter keys, as the panels' fields move between each other: each key has an
// action or is left to the field's editing and the form's handler. A key with an action is consumed.
//
//   AttachFieldKeys(form.Edit5, {.right = to(form.Edit6), .enter = to(form.Edit6)});

#include <functional>

#include "platform/form/check_box.h"
#include "platform/form/control.h"
#include "platform/form/edit.h"

namespace tv::cards {

using FieldAction = std::function<void()>;

struct FieldKeys {
  FieldAction down, up, right, left, enter, esc;
};

void AttachFieldKeys(tv::form::Control& field, FieldKeys keys);

// The move to a field: the keyboard on it, an edit's whole text selected.
FieldAction FocusTo(tv::form::Edit& field);
FieldAction FocusTo(tv::form::CheckBox& box);

// Each key's move after a field's save; next: Enter and Down.
struct FieldMoves {
  FieldAction next, up, left, right;
};

}  // namespace tv::cards
