// Charts: a grid of lines, the axes, and each series as lines from point to point over a soft fill.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/form/plot_grid.h"
#include "view/control_painters.h"
#include "view/theme.h"

namespace tv::view {

// Draws in the chart's local coordinates, using series points as they are, without scaling them to
// the chart's size.
void PaintPlotGrid(QPainter& p, const tv::form::PlotGrid& chart) {
  const QRectF r = LocalRect(chart);
  PaintFieldFrame(p, r, false, chart.FillColor());
  p.save();
  p.setClipRect(r.adjusted(1, 1, -1, -1));

  QColor line = ToQColor(chart.LineColor(), theme::kGridLine);
  p.setPen(QPen(line, 1, Qt::DotLine));
  // Grid lines appear only when the spacing is at least 4 units, so a zero or tiny Frequency
  // cannot loop endlessly; horizontal lines count up from the bottom edge.
  if (chart.Frequency() >= 4) {
    for (double x = chart.Frequency(); x < r.width(); x += chart.Frequency()) p.drawLine(QPointF(x, 0), QPointF(x, r.height()));
    for (double y = r.height() - chart.Frequency(); y > 0; y -= chart.Frequency()) p.drawLine(QPointF(0, y), QPointF(r.width(), y));
  }
  // The axes are the bottom and left edges, drawn over the grid lines.
  p.setPen(QPen(theme::kPanelBorder, 1.5));
  p.drawLine(QPointF(1, r.height() - 1), QPointF(r.width() - 1, r.height() - 1));
  p.drawLine(QPointF(1, 1), QPointF(1, r.height() - 1));

  // Each series' opacity multiplies the opacity inherited from FormPainter; the restore at the end
  // puts the inherited one back.
  const double base_opacity = p.opacity();
  for (const auto& series : chart.Series()) {
    if (series.points.empty()) continue;
    QPainterPath path(QPointF(series.points.front().x, series.points.front().y));
    for (size_t i = 1; i < series.points.size(); ++i) path.lineTo(series.points[i].x, series.points[i].y);
    p.setOpacity(base_opacity * series.opacity);
    // The fill needs at least two points: the line is closed down to the bottom edge under its
    // last and first points and filled with the colour fading from alpha 110 at the top to 0 at
    // the bottom.
    if (chart.LineFill() != tv::form::colors::None && series.points.size() > 1) {
      QPainterPath area = path;
      area.lineTo(series.points.back().x, r.height());
      area.lineTo(series.points.front().x, r.height());
      area.closeSubpath();
      QColor fill = ToQColor(chart.LineFill(), theme::kLightCyan);
      QLinearGradient gradient(0, 0, 0, r.height());
      fill.setAlpha(110);
      gradient.setColorAt(0, fill);
      fill.setAlpha(0);
      gradient.setColorAt(1, fill);
      p.fillPath(area, gradient);
    }
    const QColor colour = ToQColor(series.color, theme::kLightCyan);
    p.setPen(QPen(colour, series.thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double dot = series.thickness + 1.5;
    for (const auto& point : series.points) p.drawEllipse(QPointF(point.x, point.y), dot, dot);
  }
  p.restore();
}

}  // namespace tv::view
