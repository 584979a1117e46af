#include "view/form_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

#include "platform/form/form.h"
#include "view/form_painter.h"
#include "view/key_codes.h"

namespace tv::view {
namespace {

constexpr int kCaretBlinkMs = 530;

unsigned ShiftOf(Qt::KeyboardModifiers modifiers) {
  unsigned shift = tv::form::kNoShift;
  if (modifiers & Qt::ShiftModifier) shift |= tv::form::kShift;
  if (modifiers & Qt::ControlModifier) shift |= tv::form::kCtrl;
  if (modifiers & Qt::AltModifier) shift |= tv::form::kAlt;
  return shift;
}

bool HasCaret(const tv::form::Control* control) {
  return control != nullptr &&
         (control->GetKind() == tv::form::Kind::Edit || control->GetKind() == tv::form::Kind::Memo);
}

}  // namespace

FormWidget::FormWidget(tv::form::Form& form, QWidget* parent) : QWidget(parent), form_(form) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::BlankCursor);
  setWindowTitle(QStringLiteral("TARVELON"));
  caret_timer_.setInterval(kCaretBlinkMs);
  connect(&caret_timer_, &QTimer::timeout, this, [this] { BlinkCaret(); });
  caret_timer_.start();
  form_.SetChangeListener([this] { ModelChanged(); });
  // F1 minimises the window; whatever the program itself does on minimising runs first.
  program_minimize_ = form_.OnMinimize;
  form_.OnMinimize = [this] {
    if (program_minimize_) program_minimize_();
    showMinimized();
  };
}

FormWidget::~FormWidget() {
  form_.SetChangeListener({});
  form_.OnMinimize = program_minimize_;
}

void FormWidget::FollowForm() {
  if (form_.Closed() && isVisible()) close();
}

void FormWidget::ModelChanged() {
  // Paint handlers run inside paintEvent and may touch the model; what they change is painted in that pass.
  if (!painting_) update();
}

void FormWidget::BlinkCaret() {
  if (!HasCaret(form_.Focused())) {
    caret_on_ = true;
    return;
  }
  caret_on_ = !caret_on_;
  // Only the field with the caret needs painting again.
  const tv::form::Control& field = *form_.Focused();
  const QRectF rect(field.AbsoluteX(), field.AbsoluteY(), field.Width(), field.Height());
  update(FormToTarget(LogicalSize(form_), QSizeF(size())).mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void FormWidget::RestartCaret() {
  caret_on_ = true;
  caret_timer_.start();
}

void FormWidget::paintEvent(QPaintEvent*) {
  painting_ = true;
  form_.RunPaintHandlers();
  painting_ = false;
  QPainter painter(this);
  FormPainter(painter, PaintState{form_.Focused(), caret_on_}).Paint(form_, LogicalSize(form_), QSizeF(size()));
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const ModelKey key = ToModelKey(event->key(), event->text());
  if (key.code == 0 && key.ch == 0) return;
  int code = key.code;
  char32_t ch = key.ch;
  RestartCaret();
  form_.KeyDown(code, ch, ShiftOf(event->modifiers()));
  FollowForm();
}

void FormWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;  // a held key repeats its press, not its release
  const ModelKey key = ToModelKey(event->key(), event->text());
  if (key.code == 0 && key.ch == 0) return;
  int code = key.code;
  char32_t ch = key.ch;
  form_.KeyUp(code, ch, ShiftOf(event->modifiers()));
  FollowForm();
}

void FormWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    form_.Activate();
    update();
  }
  QWidget::changeEvent(event);
}

void FormWidget::closeEvent(QCloseEvent* event) {
  form_.Close();  // once only: the form ignores a second close
  caret_timer_.stop();
  event->accept();
}

}  // namespace tv::view
