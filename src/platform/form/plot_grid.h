#pragma once
// A chart on a grid of lines: series of points in the chart's own coordinates (x to the right, y down from
// the top, as the paint handlers compute them), each drawn as lines from point to point. OnPaint fills
// the series just before the view draws them.

#include <vector>

#include "platform/form/control.h"

namespace tv::form {

struct PlotPoint {
  double x = 0;
  double y = 0;
};

struct PlotSeries {
  std::vector<PlotPoint> points;
  Color color = colors::LightCyan;
  double thickness = 2;
  double opacity = 1;
};

class PlotGrid : public Control {
 public:
  explicit PlotGrid(std::string name) : Control(std::move(name), Kind::PlotGrid) {}

  const std::vector<PlotSeries>& Series() const { return series_; }
  void SetSeries(std::vector<PlotSeries> series);
  void AddSeries(PlotSeries series);
  void ClearSeries() { SetSeries({}); }

  // Distance between the grid lines, and their colour.
  double Frequency() const { return frequency_; }
  void SetFrequency(double f);
  Color LineColor() const { return line_color_; }
  void SetLineColor(Color c);
  // Colour of the area under the lines (the chart's gradient fill); None: no fill.
  Color LineFill() const { return line_fill_; }
  void SetLineFill(Color c);

  void ApplyDesign(const Design& d) override;
  // SeriesCount, Points[s] ("x,y x,y ..."), LineFill.
  std::optional<std::string> Property(std::string_view prop) const override;
  std::string DefaultProperty() const override { return "Points[0]"; }

 private:
  std::vector<PlotSeries> series_;
  double frequency_ = 20;
  Color line_color_ = colors::None;
  Color line_fill_ = colors::None;
};

}  // namespace tv::form
