/*
 * Works out in which order controls are painted and how much of each the screen shows. PaintOrder
 * stable-sorts a parent's children by layer, and Walk follows that order depth first, so
 * PaintedInOrder lists each control before its children and after the subtrees of its earlier
 * siblings. Walk and Painted use the same hide test (not visible, an animation, or opacity at or
 * below the threshold), while ShownRect cuts the form rectangle by clipping ancestors and the
 * root.
 */
#include "platform/form/stacking.h"

#include <algorithm>

#include "platform/form/form.h"

namespace tv::form {
namespace {

// Below this opacity the view paints nothing of a control (nor of its children).
constexpr double kUnseenOpacity = 0.002;

void Walk(const Control& control, std::vector<const Control*>& out) {
  for (const Control* child : PaintOrder(control)) {
    // A hidden control's whole subtree is skipped because the recursion is never reached, which
    // keeps this list in step with Painted, since Painted checks every ancestor.
    if (!child->Visible() || child->GetKind() == Kind::FloatAnimation || child->Opacity() <= kUnseenOpacity) continue;
    out.push_back(child);
    Walk(*child, out);
  }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  // Width and height are clamped at zero, so disjoint rectangles give an empty Rect: {0,0,10,10}
  // and {20,0,5,5} give {20,0,0,5}.
  return Rect{x, y, std::max(0.0, std::min(a.Right(), b.Right()) - x), std::max(0.0, std::min(a.Bottom(), b.Bottom()) - y)};
}

bool Contains(const Rect& outer, const Rect& inner, double slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Right() <= outer.Right() + slack &&
         inner.Bottom() <= outer.Bottom() + slack;
}

Rect FormRect(const Control& control) {
  return Rect{control.AbsoluteX(), control.AbsoluteY(), control.Width(), control.Height()};
}

std::vector<Control*> PaintOrder(const Control& parent) {
  std::vector<Control*> order = parent.Children();
  // The sort is stable, so children in one layer keep their declared order.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) { return a->Layer() < b->Layer(); });
  return order;
}

Rect ShownRect(const Control& control, const Control** cut_by) {
  Rect shown = FormRect(control);
  if (cut_by != nullptr) *cut_by = nullptr;
  for (const Control* p = control.Parent(); p != nullptr; p = p->Parent()) {
    // The form's client area (the root) always cuts what lies beyond the screen.
    if (!p->ClipsChildren() && p->Parent() != nullptr) continue;
    const Rect cut = Intersect(shown, FormRect(*p));
    // This is overwritten at each ancestor that actually shrinks the rectangle, so the one left is
    // the cutter nearest the root.
    if (cut_by != nullptr && !Contains(cut, shown, 0)) *cut_by = p;
    shown = cut;
  }
  return shown;
}

bool Painted(const Control& control) {
  for (const Control* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || c->GetKind() == Kind::FloatAnimation || c->Opacity() <= kUnseenOpacity) return false;
  }
  return true;
}

std::vector<const Control*> PaintedInOrder(const Form& form) {
  std::vector<const Control*> out;
  Walk(form.Root(), out);
  return out;
}

}  // namespace tv::form
