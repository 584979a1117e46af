#include "cards/charts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "billing/row_reader.h"
#include "platform/value/value.h"

namespace tv::cards {

namespace {

constexpr int kPoints = 12;
constexpr const char* kMainScreenLoaded = "11";
// A month label as designed: 90 wide, its left edge 40 before its point, its top 10 above it.
constexpr double kLabelWidth = 90;
constexpr double kLabelLead = 40;
constexpr double kLabelRise = 10;
constexpr double kLabelGap = 6;

struct Box {
  double left, top, width, height;
  bool Meets(const Box& o) const {
    return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
  }
};

// The lowest and highest the line through points (left to right) runs between x = from and x = to.
std::pair<double, double> LineSpan(const std::vector<tv::form::PlotPoint>& points, double from, double to) {
  double low = 1e300, high = -1e300;
  const auto take = [&](double y) {
    low = std::min(low, y);
    high = std::max(high, y);
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const tv::form::PlotPoint& a = points[i];
    const tv::form::PlotPoint& b = points[i + 1];
    if (b.x < from || a.x > to || b.x <= a.x) continue;
    const auto at = [&](double x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
    take(at(std::max(a.x, from)));
    take(at(std::min(b.x, to)));
  }
  return {low, high};
}

// Places the month labels of points one step apart on a chart of width x height. Each label is at most
// two steps wide less a gap, so only neighbours can meet; a label goes where it is designed to, or, where
// that would lie across the line or cover the previous month's label, above the stretch of line it spans,
// below it, against its point or past the previous label, whichever first stays clear of both and inside
// the chart (clear of the label alone when the line leaves no room).
std::vector<Box> PlaceMonthLabels(const std::vector<tv::form::PlotPoint>& points, double step, double width,
                                  double height, double label_height) {
  const double w = std::min(kLabelWidth, 2 * step - kLabelGap);
  const double lead = std::min(kLabelLead, w / 2 - 5);
  std::vector<Box> boxes;
  for (const tv::form::PlotPoint& point : points) {
    const double left = std::clamp(point.x - lead, 0.0, std::max(0.0, width - w));
    // Above or below the stretch of line the label spans, then against its point.
    const auto [low, high] = LineSpan(points, left, left + w);
    std::vector<double> tops = {point.y - kLabelRise, low - label_height - 4, high + 4, point.y - label_height - 8,
                                point.y + 8};
    if (!boxes.empty()) {
      tops.push_back(boxes.back().top - label_height - 2);
      tops.push_back(boxes.back().top + boxes.back().height + 2);
    }
    const auto fits = [&](double top, bool clear_of_line) {
      const Box box{left, top, w, label_height};
      if (top < 0 || top + label_height > height || (!boxes.empty() && box.Meets(boxes.back()))) return false;
      return !clear_of_line || high + 2 < top || low - 2 > top + label_height;
    };
    Box chosen{left, tops.front(), w, label_height};
    bool placed = false;
    for (const bool clear_of_line : {true, false}) {
      for (double top : tops) {
        if (placed || !fits(top, clear_of_line)) continue;
        chosen.top = top;
        placed = true;
      }
    }
    boxes.push_back(chosen);
  }
  return boxes;
}

// A number as the general format shows it: the shortest exact form, with the decimal comma.
std::string General(double x) {
  std::string s = Value(x).AsText();
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

}  // namespace

std::array<tv::form::Label*, 12> SupplierChartLabels(program::TForm1& f) {
  return {&f.Label126, &f.Label127, &f.Label128, &f.Label129, &f.Label130, &f.Label131,
          &f.Label140, &f.Label141, &f.Label142, &f.Label143, &f.Label144, &f.Label145};
}

void PaintSupplierChart(program::Program& p) {
  if (!(p.g.PlotGrid1P == kMainScreenLoaded)) return;
  tv::form::PlotGrid& chart = p.form.PlotGrid1;
  MemTable& months = p.tables.grafMemTable;
  auto hold = months.Hold();
  const int rows = months.Active() ? months.RecordCount() : 0;
  if (rows == 0) {  // nothing closed yet: no line and no labels
    chart.ClearSeries();
    for (tv::form::Label* l : SupplierChartLabels(p.form)) l->SetText("");
    return;
  }
  const billing::RowReader r(months, {"mes", "nach"});
  // The last twelve months (fewer while fewer are closed); the scale is their largest charge.
  const int first = std::max(1, rows - (kPoints - 1));
  double largest = 0;
  for (int rec = first; rec <= rows; ++rec) largest = std::max(largest, r.Number(rec, 1));

  const double w = chart.Width(), h = chart.Height(), step = w / 13;
  tv::form::PlotSeries line;
  line.color = tv::form::colors::LightCyan;
  line.thickness = 2;
  line.opacity = 0.7;
  const auto labels = SupplierChartLabels(p.form);
  for (int i = 0; i < kPoints; ++i) {
    const int rec = std::min(first + i, rows);  // past the last month the last one repeats
    const double charge = r.Number(rec, 1);
    const double x = (i + 1) * step;
    const double y = h - h / 100 - (largest > 0 ? (h / 2) * charge / largest : 0);
    line.points.push_back({x, y});
    const std::string month = r.Text(rec, 0);
    labels[static_cast<size_t>(i)]->SetText(month.substr(0, month.find(' ')) + "\r\n" + General(charge));
  }
  const auto boxes = PlaceMonthLabels(line.points, step, w, h, labels[0]->Height());
  for (size_t i = 0; i < labels.size(); ++i) {
    labels[i]->SetPosition(boxes[i].left, boxes[i].top);
    labels[i]->SetWidth(boxes[i].width);
  }
  chart.SetSeries({std::move(line)});
}

void PaintAccountChart(program::Program& p) {
  std::vector<double> values;
  p.g.gf.Update([&](std::string& gf) {
    if (gf.empty()) return;
    for (int i = 0; i < kPoints; ++i) {
      const size_t comma = gf.find(',');
      const std::string piece = gf.substr(0, comma);
      gf.erase(0, comma == std::string::npos ? gf.size() : comma + 1);
      values.push_back(std::min(ParseDecimal(piece).value_or(0), 100.0));
    }
  });
  if (values.empty()) return;  // the points of the last computation stay
  tv::form::PlotGrid& chart = p.form.PlotGrid2;
  const double w = chart.Width(), h = chart.Height();
  tv::form::PlotSeries line;
  line.color = tv::form::colors::LightCyan;
  line.thickness = 2;
  line.opacity = 0.8;
  for (int i = 0; i < kPoints; ++i)
    line.points.push_back({(w / 13) * (i + 1), h - (h / 100) * values[static_cast<size_t>(i)]});
  chart.SetSeries({std::move(line)});
}

}  // namespace tv::cards
