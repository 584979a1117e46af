#pragma once
// Paints a whole form: the screen, then every visible control, parents before children and siblings in their
// stacking order (platform/form/stacking.h), each at its opacity times its parents' (and dimmed while
// disabled); a parent that clips its children shows them only inside its own rectangle.

#include <QSizeF>
#include <QTransform>

#include "view/paint_util.h"

class QPainter;

namespace tv::form {
class Control;
class Form;
}  // namespace tv::form

namespace tv::view {

class FormPainter {
 public:
  FormPainter(QPainter& painter, PaintState state) : p_(painter), state_(state) {}

  // Paints the form's client area of `logical` size (the form's own size) scaled to fill `target`: the same
  // picture whatever the size of the window or the screenshot.
  // Only controls that reach into `dirty` (in the form's coordinates; empty: everything) are painted.
  void Paint(tv::form::Form& form, const QSizeF& logical, const QSizeF& target, const QRectF& dirty = {});

 private:
  void PaintTree(tv::form::Control& control, double opacity);
  void PaintSelf(tv::form::Control& control);

  QPainter& p_;
  PaintState state_;
  QRectF dirty_;
};

// The form's size as painted: its own, or the screen's while it has none.
QSizeF LogicalSize(const tv::form::Form& form);

// From the form's coordinates to the target's: one scale for both directions, the picture centred.
QTransform FormToTarget(const QSizeF& logical, const QSizeF& target);

}  // namespace tv::view
