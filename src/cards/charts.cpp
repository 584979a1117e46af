#include "cards/charts.h"

#include <algorithm>
#include <vector>

#include "billing/row_reader.h"
#include "platform/value/value.h"

namespace tv::cards {

namespace {

constexpr int kPoints = 12;
constexpr const char* kMainScreenLoaded = "11";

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
    labels[static_cast<size_t>(i)]->SetPosition(x - 40, y - 10);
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
