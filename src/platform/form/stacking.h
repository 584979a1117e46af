#pragma once
// Stacking and clipping: in which order a parent's children are painted (by layer, then as declared), and
// which part of a control the screen shows once the parents that clip their children and the form's own
// edges have cut it. The view paints by these rules and the visibility check reads them.

#include <vector>

#include "platform/form/control.h"

namespace tv::form {

class Form;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
};

Rect Intersect(const Rect& a, const Rect& b);
// inner lies inside outer, give or take `slack` on each edge.
bool Contains(const Rect& outer, const Rect& inner, double slack = 0.5);

// The control's rectangle in the form's coordinates.
Rect FormRect(const Control& control);
// The children in the order they are painted: a higher layer later (over), one layer in the declared order.
std::vector<Control*> PaintOrder(const Control& parent);
// The part of the control's rectangle that can show: cut by every ancestor that clips its children and by
// the form's rectangle. The ancestor that cut it last (nearest the root) is returned in *cut_by, or nullptr.
Rect ShownRect(const Control& control, const Control** cut_by = nullptr);
// Painted at all: visible, its own and its parents' opacity above nothing, and no animation.
bool Painted(const Control& control);
// Every painted control in the order the view paints them (parents before their children).
std::vector<const Control*> PaintedInOrder(const Form& form);

}  // namespace tv::form
