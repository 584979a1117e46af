// Pictures: the screen behind the form, panels with their caption, menu tiles, highlights and named pictures.

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/form/image.h"
#include "view/control_painters.h"
#include "view/theme.h"

namespace tv::view {
namespace {

using tv::form::Image;
using tv::form::ImageRole;

constexpr double kPanelRadius = 8;
constexpr double kTileRadius = 6;
constexpr double kCaptionBand = 30;

QPainterPath Rounded(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// A soft shadow under a raised surface: a few widening rings that fade out.
void PaintShadow(QPainter& p, const QRectF& r, double radius) {
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = 4; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
  }
  p.restore();
}

// Letter-spaced capitals read as a caption rather than as a value.
QFont CaptionFont(int pixel_size) {
  QFont font = theme::Sans(pixel_size, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return font;
}

// A raised surface (panel or tile): its shadow and its fill, lighter at the top. Returns its outline.
QPainterPath PaintRaised(QPainter& p, const QRectF& r, double radius, const QColor& base, int lighter) {
  PaintShadow(p, r, radius);
  const QPainterPath body = Rounded(r, radius);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, base.lighter(lighter));
  fill.setColorAt(1, base);
  p.fillPath(body, fill);
  return body;
}

void PaintPanel(QPainter& p, const Image& image) {
  const QRectF r = LocalRect(image).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath body = PaintRaised(p, r, kPanelRadius, ToQColor(image.FillColor(), theme::kPanel), 112);
  if (!image.Caption().empty() && r.height() > kCaptionBand * 1.5) {
    p.save();
    p.setClipPath(body);
    const QRectF band(r.left(), r.top(), r.width(), kCaptionBand);
    p.fillRect(band, theme::kPanelCaption);
    p.setPen(QPen(theme::kPanelBorder, 1));
    p.drawLine(band.bottomLeft(), band.bottomRight());
    p.setPen(theme::kLightCyan);
    p.setFont(CaptionFont(13));
    PaintLine(p, band.adjusted(12, 0, -12, 0), ToQString(image.Caption()), Qt::AlignLeft);
    p.restore();
  } else {
    // A thin light line along the top edge, so that a panel without a caption still reads as a raised card.
    p.save();
    p.setClipPath(body);
    QLinearGradient edge(r.topLeft(), r.topRight());
    edge.setColorAt(0, QColor(0xE0, 0xFF, 0xFF, 0));
    edge.setColorAt(0.5, QColor(0xE0, 0xFF, 0xFF, 150));
    edge.setColorAt(1, QColor(0xE0, 0xFF, 0xFF, 0));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), edge);
    p.restore();
  }
  p.setPen(QPen(theme::kPanelBorder, 1));
  p.drawPath(body);
}

void PaintTile(QPainter& p, const Image& image) {
  const QRectF r = LocalRect(image).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath body = PaintRaised(p, r, kTileRadius, ToQColor(image.FillColor(), theme::kPanelCaption), 118);
  p.setPen(QPen(theme::kPanelBorder, 1));
  p.drawPath(body);
}

// The marker of the current menu item; drawn at its own opacity (0.5 by design) over the tile.
void PaintHighlight(QPainter& p, const Image& image) {
  const QRectF r = LocalRect(image).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath body = Rounded(r, kTileRadius);
  QLinearGradient fill(r.topLeft(), r.topRight());
  const QColor accent = ToQColor(image.FillColor(), theme::kHighlight);
  fill.setColorAt(0, accent);
  fill.setColorAt(1, accent.darker(135));
  p.fillPath(body, fill);
  p.save();
  p.setClipPath(body);
  p.fillRect(QRectF(r.left(), r.top(), 6, r.height()), theme::kLightCyan);
  p.restore();
  p.setPen(QPen(theme::kLightCyan, 1.5));
  p.drawPath(body);
}

void PaintBackground(QPainter& p, const Image& image) {
  const QRectF r = LocalRect(image);
  if (image.FillColor() != tv::form::colors::None) {
    p.fillRect(r, ToQColor(image.FillColor(), theme::kScreenTop));
    return;
  }
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, theme::kScreenTop);
  fill.setColorAt(1, theme::kScreenBottom);
  p.fillRect(r, fill);
  QRadialGradient glow(r.topLeft() + QPointF(r.width() * 0.3, 0), std::max(r.width(), r.height()) * 0.8);
  glow.setColorAt(0, QColor(0x4F, 0xB3, 0xC4, 28));
  glow.setColorAt(1, QColor(0x4F, 0xB3, 0xC4, 0));
  p.fillRect(r, glow);
}

// The wait picture: a dark raised card with a ring of fading dots above its text (a label of its own).
void PaintWaitSign(QPainter& p, const QRectF& r) {
  const QRectF card = r.adjusted(0.5, 0.5, -0.5, -0.5);
  PaintShadow(p, card, kPanelRadius);
  const QPainterPath body = Rounded(card, kPanelRadius);
  p.fillPath(body, QColor(0x10, 0x18, 0x20, 240));
  p.setPen(QPen(theme::kPanelBorder, 1));
  p.drawPath(body);
  const double radius = std::clamp(std::min(r.width(), r.height()) * 0.13, 12.0, 40.0);
  const QPointF centre(r.center().x(), r.top() + std::max(radius * 1.6, r.height() * 0.4));
  p.save();
  p.setPen(Qt::NoPen);
  constexpr int kDots = 12;
  for (int i = 0; i < kDots; ++i) {
    const double angle = 2 * std::numbers::pi * i / kDots;
    QColor dot = theme::kLightCyan;
    dot.setAlphaF(0.15 + 0.85 * i / (kDots - 1));
    p.setBrush(dot);
    p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, radius * 0.14, radius * 0.14);
  }
  p.restore();
}

// A picture without a name of its own is a box that only groups its children: it shows its fill, if any.
void PaintPlainPicture(QPainter& p, const Image& image) {
  if (image.FillColor() != tv::form::colors::None) p.fillRect(LocalRect(image), ToQColor(image.FillColor(), theme::kPanel));
}

}  // namespace

void PaintScreen(QPainter& p, const QRectF& r, tv::form::Color fill) {
  if (fill != tv::form::colors::None) {
    p.fillRect(r, ToQColor(fill, theme::kScreenBottom));
    return;
  }
  QLinearGradient gradient(r.topLeft(), r.bottomLeft());
  gradient.setColorAt(0, theme::kScreenTop);
  gradient.setColorAt(1, theme::kScreenBottom);
  p.fillRect(r, gradient);
}

void PaintImage(QPainter& p, const Image& image) {
  switch (image.Role()) {
    case ImageRole::Panel:
      PaintPanel(p, image);
      break;
    case ImageRole::Tile:
      PaintTile(p, image);
      break;
    case ImageRole::Highlight:
      PaintHighlight(p, image);
      break;
    case ImageRole::Background:
      PaintBackground(p, image);
      break;
    case ImageRole::Picture:
      if (image.Picture() == "wait") {
        PaintWaitSign(p, LocalRect(image));
      } else if (image.Picture().empty()) {
        PaintPlainPicture(p, image);
      } else {
        PaintPanel(p, image);
      }
      break;
  }
}

void PaintTileCaption(QPainter& p, const Image& image) {
  if (image.Role() != ImageRole::Tile || image.Caption().empty()) return;
  const QRectF r = LocalRect(image);
  const int px = static_cast<int>(std::clamp(r.height() * 0.3, 13.0, 20.0));
  p.setFont(image.GetFont().size > 0 ? FontOf(image, px) : CaptionFont(px));
  p.setPen(ToQColor(image.FontColor(), theme::kLightCyan));
  PaintLine(p, r.adjusted(kTextMargin * 2, 0, -kTextMargin * 2, 0), ToQString(image.Caption()), Qt::AlignHCenter);
}

}  // namespace tv::view
