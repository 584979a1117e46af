#pragma once
// A field's own arrow and Enter keys, as the panels' fields move between each other: each key has an
// action or is left to the field's editing and the form's handler. A key with an action is consumed.
//
//   AttachFieldKeys(form.Edit5, {.right = to(form.Edit6), .enter = to(form.Edit6)});

#include <functional>

#include "platform/form/control.h"

namespace tv::cards {

using FieldAction = std::function<void()>;

struct FieldKeys {
  FieldAction down, up, right, left, enter, esc;
};

void AttachFieldKeys(tv::form::Control& field, FieldKeys keys);

}  // namespace tv::cards
