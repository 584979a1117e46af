/*
 * Bridges one form model and a Qt widget. Model changes reach ModelChanged through the change
 * listener, which turns the union of a control's new and remembered extents into a widget
 * rectangle and asks Qt to repaint only that; paintEvent runs the form's paint handlers, maps the
 * exposed rectangle back to form coordinates and hands it to FormPainter. Key events are
 * translated by ToModelKey and ShiftOf before reaching the form, and a timer blinks the caret of a
 * focused edit or memo. The form is held by reference and must outlive the widget, whose
 * destructor puts back the listener and OnMinimize.
 */
#include "view/form_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

#include "platform/form/form.h"
#include "view/form_painter.h"
#include "view/key_codes.h"

namespace tv::view {
namespace {

constexpr int kCaretBlinkMs = 530;

// Each Qt modifier maps to its model bit on its own, so Ctrl+Shift gives kShift | kCtrl; Meta and
// other modifiers are dropped.
unsigned ShiftOf(Qt::KeyboardModifiers modifiers) {
  unsigned shift = tv::form::kNoShift;
  if (modifiers & Qt::ShiftModifier) shift |= tv::form::kShift;
  if (modifiers & Qt::ControlModifier) shift |= tv::form::kCtrl;
  if (modifiers & Qt::AltModifier) shift |= tv::form::kAlt;
  return shift;
}

// Only edits and memos have a caret; a null focus has none.
bool HasCaret(const tv::form::Control* control) {
  return control != nullptr &&
         (control->GetKind() == tv::form::Kind::Edit || control->GetKind() == tv::form::Kind::Memo);
}

}  // namespace

FormWidget::FormWidget(tv::form::Form& form, QWidget* parent) : QWidget(parent), form_(form) {
  // The widget paints every pixel itself, so Qt need not clear the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::BlankCursor);
  setWindowTitle(QStringLiteral("TARVELON"));
  caret_timer_.setInterval(kCaretBlinkMs);
  connect(&caret_timer_, &QTimer::timeout, this, [this] { BlinkCaret(); });
  caret_timer_.start();
  form_.SetChangeListener([this](const tv::form::Control& control) { ModelChanged(control); });
  // F1 minimises the window; whatever the program itself does on minimising runs first.
  program_minimize_ = form_.OnMinimize;
  // The lambda captures this, which is why the destructor restores program_minimize_ before the
  // widget goes.
  form_.OnMinimize = [this] {
    if (program_minimize_) program_minimize_();
    showMinimized();
  };
}

FormWidget::~FormWidget() {
  // An empty listener detaches this widget, so later model changes no longer call into a destroyed
  // object.
  form_.SetChangeListener(std::function<void(const tv::form::Control&)>());
  form_.OnMinimize = program_minimize_;
}

void FormWidget::FollowForm() {
  if (form_.Closed() && isVisible()) close();
}

// A clipping control shows nothing outside its rectangle, so only non-clipping controls add their
// children's extents, recursively.
QRectF FormWidget::Extent(const tv::form::Control& control) const {
  QRectF r(control.AbsoluteX(), control.AbsoluteY(), control.Width(), control.Height());
  if (!control.ClipsChildren()) {
    for (const tv::form::Control* child : control.Children()) r = r.united(Extent(*child));
  }
  return r;
}

QRect FormWidget::OnWidget(const QRectF& form_rect) const {
  // Panels cast a shadow a little beyond their edges.
  constexpr double kShadow = 16;
  // Example: a form rectangle at (10, 10) sized 20×20 widens to (−6, −6) sized 52×52 before
  // mapping, and toAlignedRect rounds outward to whole pixels.
  return FormToTarget(LogicalSize(form_), QSizeF(size()))
      .mapRect(form_rect.adjusted(-kShadow, -kShadow, kShadow, kShadow))
      .toAlignedRect();
}

// Records every control in the subtree, so that a later change can repaint both its old and its
// new place.
void FormWidget::RememberExtents(const tv::form::Control& control) {
  extents_[&control] = Extent(control);
  for (const tv::form::Control* child : control.Children()) RememberExtents(*child);
}

void FormWidget::ModelChanged(const tv::form::Control& control) {
  // Paint handlers run inside paintEvent and may touch the model; what they change is painted in that pass.
  if (painting_) return;
  // A change to the root may touch everything: the whole widget is repainted and every extent
  // forgotten, to be rebuilt by paintEvent.
  if (control.Parent() == nullptr) {
    extents_.clear();
    update();
    return;
  }
  const QRectF now = Extent(control);
  const auto was = extents_.find(&control);
  // Old and new place go in one request, so a moved control clears where it was; a control never
  // recorded repaints only where it is now.
  update(OnWidget(was != extents_.end() ? now.united(was->second) : now));
  RememberExtents(control);
}

void FormWidget::BlinkCaret() {
  // Without a caret the state is held on, so a field that takes focus shows its caret at once.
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

// Each key press shows the caret and restarts the interval, so it stays visible while typing.
void FormWidget::RestartCaret() {
  caret_on_ = true;
  caret_timer_.start();
}

void FormWidget::paintEvent(QPaintEvent* event) {
  painting_ = true;
  form_.RunPaintHandlers();
  painting_ = false;
  // Extents are rebuilt from the whole tree on the first paint and after a root change cleared
  // them.
  if (extents_.empty()) RememberExtents(form_.Root());
  QPainter painter(this);
  painter.setClipRegion(event->region());
  const QSizeF logical = LogicalSize(form_);
  // The exposed widget rectangle goes back through the inverted transform, giving the dirty area
  // in form coordinates that FormPainter tests controls against.
  const QRectF dirty = FormToTarget(logical, QSizeF(size())).inverted().mapRect(QRectF(event->rect()));
  FormPainter(painter, PaintState{form_.Focused(), caret_on_}).Paint(form_, logical, QSizeF(size()), dirty);
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const ModelKey key = ToModelKey(event->key(), event->text());
  // Keys the model has no code or character for are dropped without restarting the caret.
  if (key.code == 0 && key.ch == 0) return;
  int code = key.code;
  char32_t ch = key.ch;
  RestartCaret();
  // FollowForm after each key closes the window when a key handler closed the form.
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
  // Only gaining activation notifies the form and repaints; losing it gets nothing but Qt's
  // default handling.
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
