/*
 * Mirrors a view that repaints only the changed places. Each notice unmarks the controls it
 * repaints and re-marks the focused control when that lies in the repainted place. Stale then
 * picks the showing inputs among the marked controls that no longer have the focus.
 */
#include "platform/form/keyboard_marks.h"

#include <functional>

#include "platform/form/form.h"
#include "platform/form/stacking.h"
#include "platform/form/visibility.h"

namespace tv::form {

KeyboardMarksWatch::KeyboardMarksWatch(Form& form) : form_(form) {
  if (form_.Focused() != nullptr) marked_.insert(form_.Focused());
  form_.SetChangeListener([this](const Control& control) { Notice(control); });
}

// Clearing the listener stops notices from reaching this watch once it is gone.
KeyboardMarksWatch::~KeyboardMarksWatch() { form_.SetChangeListener(std::function<void(const Control&)>()); }

void KeyboardMarksWatch::Notice(const Control& control) {
  if (control.Parent() == nullptr) {
    marked_.clear();  // the whole screen is painted again
  } else {
    // The changed control's place is painted again, with whatever lies in it.
    const Rect place = FormRect(control);
    std::erase_if(marked_, [&](const Control* m) {
      const Rect both = Intersect(FormRect(*m), place);
      // A mark goes when IsWithin holds for it and the changed control, or when their form
      // rectangles overlap with positive width and height; edges that merely touch keep it.
      return IsWithin(*m, control) || (both.w > 0 && both.h > 0);
    });
  }
  if (const Control* focused = form_.Focused(); focused != nullptr && IsWithin(*focused, control)) marked_.insert(focused);
  if (control.Parent() == nullptr && form_.Focused() != nullptr) marked_.insert(form_.Focused());
}

std::vector<const Control*> KeyboardMarksWatch::Stale() const {
  std::vector<const Control*> stale;
  for (const Control* m : marked_) {
    if (m != form_.Focused() && IsInput(*m) && Painted(*m)) stale.push_back(m);
  }
  return stale;
}

}  // namespace tv::form
