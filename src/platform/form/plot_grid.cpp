/*
 * Holds a chart's series and grid settings. Every change goes through Changed or Assign, and
 * Property renders a series as text.
 */
#include "platform/form/plot_grid.h"

namespace tv::form {

void PlotGrid::SetSeries(std::vector<PlotSeries> series) {
  series_ = std::move(series);
  Changed();
}

void PlotGrid::AddSeries(PlotSeries series) {
  series_.push_back(std::move(series));
  Changed();
}

void PlotGrid::SetFrequency(double f) { Assign(frequency_, f); }
void PlotGrid::SetLineColor(Color c) { Assign(line_color_, c); }
void PlotGrid::SetLineFill(Color c) { Assign(line_fill_, c); }

// A design sets only the base control's fields here.
void PlotGrid::ApplyDesign(const Design& d) { Control::ApplyDesign(d); }

std::optional<std::string> PlotGrid::Property(std::string_view prop) const {
  if (auto i = IndexedProperty(prop, "Points"); i && i->size() == 1) {
    // A series index past the end yields an empty string rather than nullopt, so it reads like a
    // series with no points.
    if (i->front() >= static_cast<int>(series_.size())) return std::string();
    std::string out;
    for (const auto& p : series_[i->front()].points) {
      if (!out.empty()) out += ' ';
      // Each point is written as x, a comma and y, and points are joined by single spaces, e.g.
      // "x1,y1 x2,y2".
      out += FormatNumber(p.x) + "," + FormatNumber(p.y);
    }
    return out;
  }
  if (prop == "SeriesCount") return std::to_string(series_.size());
  if (prop == "LineFill") return ColorText(line_fill_);
  return Control::Property(prop);
}

}  // namespace tv::form
