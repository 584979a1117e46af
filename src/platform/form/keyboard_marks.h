#pragma once
// The window repaints only the places the form reports changed. A control that had the keyboard keeps its
// frame, caret and selection on screen until its place is painted again; this watch follows the form's change
// notices as such a view would and names the controls besides the focused one that still wear those marks
// (two fields looking focused at once). The visibility check of driven sessions reads it after every step.

#include <set>
#include <vector>

namespace tv::form {

class Control;
class Form;

class KeyboardMarksWatch {
 public:
  // Takes the form's change listener (headless sessions have no window to take it) until it is destroyed.
  explicit KeyboardMarksWatch(Form& form);
  ~KeyboardMarksWatch();
  KeyboardMarksWatch(const KeyboardMarksWatch&) = delete;
  KeyboardMarksWatch& operator=(const KeyboardMarksWatch&) = delete;

  // Showing controls other than the focused one still painted with the keyboard's marks.
  std::vector<const Control*> Stale() const;

  // One change notice of the form: the control's place is painted again (the whole screen for the root).
  void Notice(const Control& changed);

 private:

  Form& form_;
  std::set<const Control*> marked_;
};

}  // namespace tv::form
