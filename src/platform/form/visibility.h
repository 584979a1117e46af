#pragma once
// What the operator works on must show: the control with the keyboard, the cursor (the highlight painted last) and
// every field of the panel they lie in are painted whole (no later-painted control over them, not cut by a
// clipping parent or the screen's edge) and none of their texts is cut. Runs on the form model alone, with
// the widths of font_metrics.h, so the headless driver can check every step of a session. Every panel on
// screen also holds its children inside its own rectangle.

#include <string>
#include <vector>

#include "platform/form/stacking.h"

namespace tv::form {

class Control;
class Form;

struct VisibilityProblem {
  const Control* control = nullptr;
  std::string what;  // "covered by poisk", "cut by ImLS", "text \"...\" needs 210, has 188"
};

// Nothing while the wait picture covers the screen (the program is busy and takes no keys).
std::vector<VisibilityProblem> CheckVisibility(Form& form);

// Where a control shows words: the lines of a label's text as painted, a command tile with its caption;
// empty for anything else.
Rect WordsRect(const Control& control);
// Words on screen that a panel laid over them covers in part, so that the operator reads half a line or
// half a caption: a panel either hides such words whole or leaves them clear.
std::vector<VisibilityProblem> CheckHalfCoveredWords(const Form& form);

// A control that takes the keyboard and shows it (a frame, a caret, a selection): edits, memos, check boxes,
// time fields, grids and lists.
bool IsInput(const Control& control);
// control is ancestor or lies inside it.
bool IsWithin(const Control& control, const Control& ancestor);

}  // namespace tv::form
