#pragma once
// The window's one widget: paints the form, hands key presses and releases to its routing, tells it when the
// window becomes active or is closed, and repaints when the model reports a change: only the place of the
// control that changed, where it is and where it was (Qt merges the requests). The pointer is hidden over it.

#include <QTimer>
#include <QWidget>

#include <QRectF>

#include <functional>
#include <unordered_map>

namespace tv::form {
class Control;
class Form;
}  // namespace tv::form

namespace tv::view {

class FormWidget : public QWidget {
 public:
  explicit FormWidget(tv::form::Form& form, QWidget* parent = nullptr);
  ~FormWidget() override;
  FormWidget(const FormWidget&) = delete;
  FormWidget& operator=(const FormWidget&) = delete;

  // Closes the window once the form has been closed by one of its handlers (Esc at start-up).
  void FollowForm();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab belongs to the form's key handlers, not to Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void ModelChanged(const tv::form::Control& control);
  // Where the control and its children lie on the form, and the widget's rectangle for a form rectangle.
  QRectF Extent(const tv::form::Control& control) const;
  QRect OnWidget(const QRectF& form_rect) const;
  void RememberExtents(const tv::form::Control& control);
  void BlinkCaret();
  void RestartCaret();

  tv::form::Form& form_;
  std::function<void()> program_minimize_;  // the form's own OnMinimize, put back when the window goes
  QTimer caret_timer_;
  bool caret_on_ = true;
  bool painting_ = false;
  // The extent of every control as last painted or reported; a moved or hidden control's old place.
  std::unordered_map<const tv::form::Control*, QRectF> extents_;
};

}  // namespace tv::view
