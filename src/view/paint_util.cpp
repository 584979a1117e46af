/*
 * Turns the form model's colours, UTF-8 strings, fonts, alignment and sizes into Qt values, using
 * the theme's value where the model leaves a colour at None or a font size at 0. It also holds the
 * two drawing pieces the control painters share: a field's frame and a single elided line of text.
 */
#include "view/paint_util.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "view/theme.h"

namespace tv::view {

QColor ToQColor(tv::form::Color c, const QColor& fallback) {
  // None means unset, so the caller's fallback is used.
  if (c == tv::form::colors::None) return fallback;
  return QColor(tv::form::Red(c), tv::form::Green(c), tv::form::Blue(c), tv::form::Alpha(c));
}

QString ToQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

int Utf16Offset(const QString& text, int n) {
  int offset = 0;
  // Steps over n code points, taking two units for a surrogate pair. For "a", then a character
  // outside the BMP, then "b", n = 2 gives 3. A count past the end stops at text.size().
  for (int seen = 0; seen < n && offset < text.size(); ++seen) {
    offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
  }
  return offset;
}

QFont FontOf(const tv::form::Font& font, int default_px) {
  const int px = tv::form::FontPx(font, default_px);
  return tv::form::IsSerif(font) ? theme::Serif(px, font.bold) : theme::Sans(px, font.bold);
}

QFont FontOf(const tv::form::Control& control, int default_px) { return FontOf(control.GetFont(), default_px); }

QColor TextColorOf(const tv::form::Control& control) { return ToQColor(control.FontColor(), theme::kText); }

// Leading and any value not listed give AlignLeft.
Qt::Alignment HorizontalAlign(tv::form::TextAlign align) {
  switch (align) {
    case tv::form::TextAlign::Center:
      return Qt::AlignHCenter;
    case tv::form::TextAlign::Trailing:
      return Qt::AlignRight;
    case tv::form::TextAlign::Leading:
      break;
  }
  return Qt::AlignLeft;
}

QRectF LocalRect(const tv::form::Control& control) { return QRectF(0, 0, control.Width(), control.Height()); }

void PaintFieldFrame(QPainter& p, const QRectF& r, bool focused, tv::form::Color fill) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the 1 px border on pixel centres, so it stays sharp and inside r.
  path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.fillPath(path, ToQColor(fill, theme::kField));
  p.setPen(QPen(focused ? theme::kFieldFocus : theme::kFieldBorder, focused ? 1.6 : 1));
  p.drawPath(path);
  p.restore();
}

void PaintLine(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align) {
  // Measures with the painter's current font, so the caller must set the font first.
  const QFontMetricsF metrics(p.font());
  const QString shown = metrics.elidedText(text, Qt::ElideRight, r.width());
  p.drawText(r, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

}  // namespace tv::view
