// Input fields: the one-line edit (caret, selection, masking, prompt), the time field and the check box.

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>

#include "platform/form/check_box.h"
#include "platform/form/edit.h"
#include "platform/form/time_edit.h"
#include "view/control_painters.h"
#include "view/theme.h"

namespace tv::view {
namespace {

const int kFieldFontPx = tv::form::DefaultFontPx(tv::form::Kind::Edit);

// The first n characters of a text.
QString Prefix(const QString& text, int n) { return text.left(Utf16Offset(text, n)); }

void PaintCaret(QPainter& p, double x, const QRectF& inner, const QFontMetricsF& metrics) {
  const double h = metrics.height();
  const double top = inner.center().y() - h / 2;
  p.fillRect(QRectF(x, top, 1.6, h), theme::kFieldFocus);
}

}  // namespace

void PaintEdit(QPainter& p, const tv::form::Edit& edit, const PaintState& state) {
  const QRectF r = LocalRect(edit);
  // A read-only field holding the keyboard only passes keys on (the message line under a menu or a list):
  // it takes no typing, so it shows no caret or focus frame that would invite any.
  const bool focused = state.focused == &edit && !edit.ReadOnly();
  PaintFieldFrame(p, r, focused, edit.FillColor());

  const QFont font = FontOf(edit, kFieldFontPx);
  const QFontMetricsF metrics(font);
  const QRectF inner = r.adjusted(kTextMargin, 1, -kTextMargin, -1);
  const QString text = ToQString(edit.DisplayText());
  p.save();
  p.setClipRect(inner.adjusted(-2, 0, 2, 0));
  p.setFont(font);

  if (text.isEmpty()) {
    if (!edit.TextPrompt().empty()) {
      p.setPen(theme::kMutedText);
      PaintLine(p, inner, ToQString(edit.TextPrompt()), HorizontalAlign(edit.Align()));
    }
    if (focused && state.caret_on) {
      const Qt::Alignment align = HorizontalAlign(edit.Align());
      const double x = align == Qt::AlignLeft ? inner.left() : align == Qt::AlignRight ? inner.right() : inner.center().x();
      PaintCaret(p, x, inner, metrics);
    }
    p.restore();
    return;
  }

  // Where the text starts: by its alignment while it fits, else from its first letter (from its end in a field
  // that shrinks its text to show it whole); the field with the keyboard scrolls, so that its caret stays in view.
  const double text_width = metrics.horizontalAdvance(text);
  const double caret_x = metrics.horizontalAdvance(Prefix(text, edit.CaretPosition()));
  double start = inner.left();
  if (text_width <= inner.width()) {
    if (edit.Align() == tv::form::TextAlign::Center) start += (inner.width() - text_width) / 2;
    if (edit.Align() == tv::form::TextAlign::Trailing) start += inner.width() - text_width;
  } else if (focused) {
    start -= std::max(0.0, caret_x - inner.width() + 2);
  } else if (edit.ShrinkLimit() > 0) {
    start -= text_width - inner.width();  // a long path: its end names the file
  }

  if (focused && edit.SelLength() > 0) {
    const double from = metrics.horizontalAdvance(Prefix(text, edit.SelStart()));
    const double to = metrics.horizontalAdvance(Prefix(text, edit.SelStart() + edit.SelLength()));
    const double h = metrics.height() + 2;
    p.fillRect(QRectF(start + from, inner.center().y() - h / 2, to - from, h), theme::kSelection);
  }
  p.setPen(TextColorOf(edit));
  const QRectF line(start, inner.top(), std::max(text_width, inner.width()) + 1, inner.height());
  p.drawText(line, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), text);
  if (focused && state.caret_on) PaintCaret(p, start + caret_x, inner, metrics);
  p.restore();
}

void PaintTimeEdit(QPainter& p, const tv::form::TimeEdit& edit, const PaintState& state) {
  const QRectF r = LocalRect(edit);
  PaintFieldFrame(p, r, state.focused == &edit, edit.FillColor());
  p.setFont(FontOf(edit, kFieldFontPx));
  p.setPen(TextColorOf(edit));
  PaintLine(p, r.adjusted(kTextMargin, 0, -kTextMargin, 0), ToQString(edit.Text()), Qt::AlignLeft);
}

void PaintCheckBox(QPainter& p, const tv::form::CheckBox& box, const PaintState& state) {
  const QRectF r = LocalRect(box);
  const double side = std::min(18.0, std::max(10.0, r.height() - 4));
  const QRectF mark(1, (r.height() - side) / 2, side, side);
  const bool focused = state.focused == &box;
  p.save();
  QPainterPath frame;
  frame.addRoundedRect(mark, 3, 3);
  p.fillPath(frame, box.IsChecked() ? theme::kHighlight : theme::kField);
  p.setPen(QPen(focused ? theme::kFieldFocus : theme::kFieldBorder, focused ? 1.6 : 1));
  p.drawPath(frame);
  if (box.IsChecked()) {
    QPainterPath tick;
    tick.moveTo(mark.left() + side * 0.22, mark.top() + side * 0.52);
    tick.lineTo(mark.left() + side * 0.42, mark.top() + side * 0.72);
    tick.lineTo(mark.left() + side * 0.78, mark.top() + side * 0.30);
    p.setPen(QPen(theme::kScreenBottom, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
  }
  p.restore();
  p.setFont(FontOf(box, kFieldFontPx));
  p.setPen(TextColorOf(box));
  PaintLine(p, r.adjusted(side + 9, 0, 0, 0), ToQString(box.Text()), Qt::AlignLeft);
}

}  // namespace tv::view
