#pragma once
// Paints a whole form: the screen, then every visible control, parents before children, each at its opacity
// times its parents' (and dimmed while disabled).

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
  void Paint(tv::form::Form& form, const QSizeF& logical, const QSizeF& target);

 private:
  void PaintTree(tv::form::Control& control, double opacity);
  void PaintSelf(tv::form::Control& control);

  QPainter& p_;
  PaintState state_;
};

// The form's size as painted: its own, or the screen's while it has none.
QSizeF LogicalSize(const tv::form::Form& form);

// From the form's coordinates to the target's: one scale for both directions, the picture centred.
QTransform FormToTarget(const QSizeF& logical, const QSizeF& target);

}  // namespace tv::view
