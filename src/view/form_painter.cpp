/*
 * Turns a form's control tree into one painted frame. Paint fills the whole target with the root's
 * colour, sets one scale-and-centre transform from form to target and a clip to the form's size,
 * then walks the root's children in stacking order through PaintTree. PaintTree carries opacity
 * down the tree, skips subtrees the dirty rectangle does not reach, and calls PaintSelf, which
 * dispatches on the control's kind to the painters in control_painters.h. Each level saves and
 * restores the painter, so translation, opacity and clip stay local to a subtree.
 */
#include "view/form_painter.h"

#include <QPainter>

#include <algorithm>

#include "platform/form/controls.h"
#include "platform/form/form.h"
#include "platform/form/stacking.h"
#include "view/control_painters.h"

namespace tv::view {
namespace {

// How a disabled control is dimmed (its own opacity times this).
constexpr double kDisabledOpacity = 0.6;

}  // namespace

// A form with either side zero or negative counts as sizeless, so both sides come from the screen:
// a form of width 0 and height 600 paints at the screen's size.
QSizeF LogicalSize(const tv::form::Form& form) {
  if (form.Width() > 0 && form.Height() > 0) return QSizeF(form.Width(), form.Height());
  return QSizeF(form.ScreenWidth(), form.ScreenHeight());
}

// Example: logical 800×600 into a target of 1000×600 takes scale min(1.25, 1.0) = 1.0 and shifts x
// by (1000 − 800) / 2 = 100 and y by 0. A sizeless logical area gives the identity transform.
QTransform FormToTarget(const QSizeF& logical, const QSizeF& target) {
  if (logical.width() <= 0 || logical.height() <= 0) return {};
  const double scale = std::min(target.width() / logical.width(), target.height() / logical.height());
  QTransform t;
  t.translate((target.width() - logical.width() * scale) / 2, (target.height() - logical.height() * scale) / 2);
  t.scale(scale, scale);
  return t;
}

void FormPainter::Paint(tv::form::Form& form, const QSizeF& logical, const QSizeF& target, const QRectF& dirty) {
  dirty_ = dirty;
  p_.save();
  p_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // The screen is painted over the whole target before the transform is set, so the bars left by
  // centring get the root's fill too.
  PaintScreen(p_, QRectF(QPointF(0, 0), target), form.Root().FillColor());
  if (logical.width() > 0 && logical.height() > 0) {
    // Passing true combines with whatever transform the caller already set on the painter instead
    // of replacing it.
    p_.setTransform(FormToTarget(logical, target), true);
    p_.setClipRect(QRectF(QPointF(0, 0), logical));
    // The root itself is never painted as a control; only its children are, each starting from
    // full opacity.
    for (tv::form::Control* child : tv::form::PaintOrder(form.Root())) PaintTree(*child, 1.0);
  }
  p_.restore();
}

void FormPainter::PaintTree(tv::form::Control& control, double opacity) {
  if (!control.Visible() || control.GetKind() == tv::form::Kind::FloatAnimation) return;
  // Example: a control at opacity 0.5 inside a parent at 0.8, while disabled, gets 0.8 × 0.5 × 0.6
  // = 0.24, and its children start from that.
  const double own = opacity * control.Opacity() * (control.Enabled() ? 1.0 : kDisabledOpacity);
  if (own <= 0.002) return;  // invisible, and so are its children
  const QRectF place(control.AbsoluteX(), control.AbsoluteY(), control.Width(), control.Height());
  // Outside the place to repaint: nothing of its own to paint, and nothing of its children when it clips them.
  const bool untouched = !dirty_.isEmpty() && !dirty_.intersects(place.adjusted(-16, -16, 16, 16));
  // A control that does not clip still descends, since its children may lie outside its own
  // rectangle yet inside the dirty area; the 16-unit margin is the same one the widget adds to its
  // repaint requests.
  if (untouched && control.ClipsChildren()) return;
  p_.save();
  // Translating by X and Y at every level stacks up the offsets of all ancestors.
  p_.translate(control.X(), control.Y());
  p_.setOpacity(own);
  // A label's children are its highlights: they lie under its text, as a tile's lie under its caption.
  const bool text_over_children = control.GetKind() == tv::form::Kind::Label;
  if (!untouched && !text_over_children) PaintSelf(control);
  // The clip is set after PaintSelf, so the control's own frame is not cut, and IntersectClip
  // narrows any clip inherited from ancestors.
  if (control.ClipsChildren()) p_.setClipRect(LocalRect(control), Qt::IntersectClip);
  for (tv::form::Control* child : tv::form::PaintOrder(control)) PaintTree(*child, own);
  // Labels and images paint after their children, a label its whole self and an image only its
  // caption, so both stay above what the children drew.
  if (!untouched && (text_over_children || control.GetKind() == tv::form::Kind::Image)) {
    p_.setOpacity(own);
    if (text_over_children) {
      PaintSelf(control);
    } else {
      PaintTileCaption(p_, static_cast<const tv::form::Image&>(control));
    }
  }
  p_.restore();
}

// Root and FloatAnimation have nothing of their own to draw; FloatAnimation never gets here, as
// PaintTree returns before it.
void FormPainter::PaintSelf(tv::form::Control& control) {
  using tv::form::Kind;
  switch (control.GetKind()) {
    case Kind::Image:
      PaintImage(p_, static_cast<const tv::form::Image&>(control));
      break;
    case Kind::Edit:
      PaintEdit(p_, static_cast<const tv::form::Edit&>(control), state_);
      break;
    case Kind::TimeEdit:
      PaintTimeEdit(p_, static_cast<const tv::form::TimeEdit&>(control), state_);
      break;
    case Kind::CheckBox:
      PaintCheckBox(p_, static_cast<const tv::form::CheckBox&>(control), state_);
      break;
    case Kind::Label:
      PaintLabel(p_, static_cast<const tv::form::Label&>(control));
      break;
    case Kind::Memo:
      PaintMemo(p_, static_cast<const tv::form::Memo&>(control), state_);
      break;
    case Kind::StringGrid:
      PaintStringGrid(p_, static_cast<tv::form::StringGrid&>(control), state_);
      break;
    case Kind::ListBox:
      PaintListBox(p_, static_cast<const tv::form::ListBox&>(control), state_);
      break;
    case Kind::PlotGrid:
      PaintPlotGrid(p_, static_cast<const tv::form::PlotGrid&>(control));
      break;
    case Kind::Root:
    case Kind::FloatAnimation:
      break;
  }
}

}  // namespace tv::view
