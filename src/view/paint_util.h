#pragma once
// Small pieces every control painter shares: colours, fonts and alignment taken from the model's properties,
// with the view's defaults where the model leaves them unset.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string>

#include "platform/form/color.h"
#include "platform/form/control.h"
#include "platform/form/design.h"
#include "platform/form/font_metrics.h"

class QPainter;

namespace tv::view {

// Everything a control painter needs besides the painter: what has the focus and whether the caret is lit.
struct PaintState {
  const tv::form::Control* focused = nullptr;
  bool caret_on = true;
};

QColor ToQColor(tv::form::Color c, const QColor& fallback);
QString ToQString(const std::string& utf8);
// Where the n-th character (code point) of a text begins in its UTF-16 units; the model counts carets and
// selections in characters.
int Utf16Offset(const QString& text, int n);

// The control's font: "Times New Roman" (any serif request) is the serif face, everything else the sans-serif;
// size 0 takes default_px.
QFont FontOf(const tv::form::Font& font, int default_px);
QFont FontOf(const tv::form::Control& control, int default_px);
QColor TextColorOf(const tv::form::Control& control);

Qt::Alignment HorizontalAlign(tv::form::TextAlign align);

// The control's own rectangle in its coordinates (the painter stands at its top-left corner).
QRectF LocalRect(const tv::form::Control& control);

// A field's frame: dark inset surface, thin border, brighter when it has the focus.
void PaintFieldFrame(QPainter& p, const QRectF& r, bool focused, tv::form::Color fill);

// Text in a rectangle, elided at the right end when it does not fit (never wrapped).
void PaintLine(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align);

// Horizontal inner margin of text in fields, lists and grid cells (the form model measures with it too).
using tv::form::kTextMargin;

}  // namespace tv::view
